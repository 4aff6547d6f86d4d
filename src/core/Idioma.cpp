#include "core/Idioma.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

void UsarIdiomaDelPrograma()
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
    // Owned by the application, which outlives every window.
    auto* traduccion = new QTranslator(QCoreApplication::instance());
    if (traduccion->load(u"qtbase_es"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(traduccion);
    else
        delete traduccion;
}
