#include "core/Idioma.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {

// Qt's Spanish file lacks the file kinds the file dialog shows in its "Tipo" column; these
// follow its wording ("Nueva carpeta", "Nombre de fichero:").
class TextosFaltantesQt : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char* contexto, const char* texto, const char* desambiguacion,
                      int n) const override
    {
        Q_UNUSED(desambiguacion);
        Q_UNUSED(n);
        if (qstrcmp(contexto, "QAbstractFileIconProvider") != 0)
            return QString();
        static const struct
        {
            const char* original;
            const char* espanol;
        } textos[] = {
            {"Folder", "Carpeta"},          {"File", "Fichero"},
            {"%1 File", "Fichero %1"},      {"Drive", "Unidad"},
            {"Shortcut", "Acceso directo"},
        };
        for (const auto& par : textos)
            if (qstrcmp(texto, par.original) == 0)
                return QString::fromUtf8(par.espanol);
        return QString();
    }

    bool isEmpty() const override { return false; }
};

} // namespace

void PrepararIdiomaDelSistema()
{
    // LC_ALL would hide LC_TIME from Qt; as LANG it still rules every other category.
    if (const QByteArray todas = qgetenv("LC_ALL"); !todas.isEmpty()) {
        qputenv("LANG", todas);
        qunsetenv("LC_ALL");
    }
    qputenv("LC_TIME", "es_MX.UTF-8");
}

void UsarIdiomaDelPrograma()
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
    // Owned by the application, which outlives every window.
    auto* traduccion = new QTranslator(QCoreApplication::instance());
    if (traduccion->load(u"qtbase_es"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(traduccion);
    else
        delete traduccion;
    // Installed last, so asked first; it answers only what Qt's file leaves in English.
    QCoreApplication::installTranslator(new TextosFaltantesQt(QCoreApplication::instance()));
}
