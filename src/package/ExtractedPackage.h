// Where the open and the check find the files of a package once extracted: a working folder on
// disk, or memory.
#pragma once

#include "WorkingFolder.h"
#include "archive/ExtractedFiles.h"

#include <QByteArray>
#include <QString>

namespace zentri {

class Prompts;
class ZipArchive;

// The files a package was extracted into, read back by the names its descriptor gives them
// (relative to where they were put). The window extracts into a working folder; the companion,
// which needs no files on disk, into memory; both are judged by one open flow.
class ExtractedPackage
{
public:
    virtual ~ExtractedPackage() = default;

    // Points the archive's ExtractFiles here.
    virtual void Receive(ZipArchive& zipArchive) = 0;
    // Whether the extraction put a file there by that name, itself and not a link or a file
    // elsewhere that a name such as "../x" points to.
    virtual bool Holds(const QString& name) const = 0;
    // The bytes of that file; "Cannot open file "%s". %s", naming it as FilePath does, when
    // there is none or it cannot be read.
    virtual QByteArray Bytes(const QString& name) const = 0;
    // How messages name a file there, and the place itself.
    virtual QString FilePath(const QString& name) const = 0;
    virtual QString Place() const = 0;
    // Removes what the extraction left, telling what stays.
    virtual void Remove(Prompts& prompts) = 0;
};

// A working folder of the open's own under the opens folder (ProgramFolders::opens).
class ExtractedToFolder final : public ExtractedPackage
{
public:
    explicit ExtractedToFolder(const QString& opensFolder) : m_folder(opensFolder) {}
    void Receive(ZipArchive& zipArchive) override;
    bool Holds(const QString& name) const override;
    QByteArray Bytes(const QString& name) const override;
    QString FilePath(const QString& name) const override { return m_folder.Path() + name; }
    QString Place() const override { return m_folder.Path(); }
    void Remove(Prompts& prompts) override { m_folder.Remove(prompts); }

private:
    WorkingFolder m_folder;
};

// Memory: nothing is written, and messages name a file as «package» › name.
class ExtractedToMemory final : public ExtractedPackage
{
public:
    explicit ExtractedToMemory(QString packagePath) : m_packagePath(std::move(packagePath)) {}
    void Receive(ZipArchive& zipArchive) override;
    bool Holds(const QString& name) const override { return m_files.Find(name) != nullptr; }
    QByteArray Bytes(const QString& name) const override;
    QString FilePath(const QString& name) const override;
    QString Place() const override { return m_packagePath; }
    void Remove(Prompts&) override {}

private:
    QString m_packagePath;
    ExtractedFiles m_files;
};

} // namespace zentri
