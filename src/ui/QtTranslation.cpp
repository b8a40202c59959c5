// Loading Qt's Russian translation from where Qt keeps its translations.
#include "QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace zentri {

bool LoadQtTranslation()
{
    // Lives as long as the program; installed once however often it is asked for.
    static QTranslator translator;
    static const bool loaded = translator.load(QLocale(QLocale::Russian, QLocale::Russia), u"qtbase"_s, u"_"_s,
                                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                               QCoreApplication::installTranslator(&translator);
    return loaded;
}

} // namespace zentri
