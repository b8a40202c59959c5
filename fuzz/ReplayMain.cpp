// Replays fuzz inputs without libFuzzer: every file named, and every file in every folder named.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdint>
#include <cstdio>

// Supplied by the fuzz target this file is linked with.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char* argv[])
{
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        // A path that is not a folder is taken as a file even when it does not exist, so a wrong
        // path fails at the open below.
        if (!QFileInfo(path).isDir()) {
            files.append(path);
            continue;
        }
        // Every subfolder is walked and hidden files are included.
        QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
    }
    int replayed = 0;
    for (const QString& path : files) {
        QFile file(path);
        // One unreadable file ends the replay before any later file is tried.
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
        const QByteArray bytes = file.readAll();
        // A failing check traps inside the call, so reaching the count means every input passed.
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                               static_cast<std::size_t>(bytes.size()));
        ++replayed;
    }
    std::printf("replayed %d inputs\n", replayed);
    return 0;
}
