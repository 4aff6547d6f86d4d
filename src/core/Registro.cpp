/*
 * Stores settings as section/key entries of an INI file. The path is worked out once, when the
 * object is built, and each read or write then opens its own QSettings on it. A path forced for
 * the whole process takes precedence over the user's settings folder.
 */
#include "core/Registro.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

// The forced path, empty when there is none; returned by reference so that UsarArchivo can assign
// it.
QString& archivoForzado()
{
    static QString archivo;
    return archivo;
}

const QString aplicacionPrograma = u"Korvatel"_s;
const QString aplicacionPresentador = u"Korvatel2011"_s;

QString ArchivoDe(const QString& aplicacion)
{
    // Only the known keys name a file: the key must not reach outside the settings folder.
    const QString nombre =
        aplicacion == aplicacionPresentador ? aplicacionPresentador : aplicacionPrograma;
    // With "/tmp/a.ini" forced, "Korvatel" gives that very file and "Korvatel2011" gives
    // "/tmp/Korvatel2011.ini". With nothing forced, "Korvatel" gives "Korvatel/Korvatel.ini" under
    // the user's configuration folder.
    const QString& forzado = archivoForzado();
    if (!forzado.isEmpty())
        return nombre == aplicacionPrograma ? forzado
                                            : QFileInfo(forzado).dir().filePath(nombre + u".ini"_s);
    const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return carpeta + u'/' + nombre + u'/' + nombre + u".ini"_s;
}

QString Llave(const QString& seccion, const QString& clave)
{
    // Sections and keys hold spaces and accents; QSettings keeps them as given in INI.
    return seccion + u'/' + clave;
}

} // namespace

Registro::Registro()
    : m_archivo(ArchivoDe(aplicacionPrograma))
{ }

Registro::Registro(const QString& aplicacion)
    : m_archivo(ArchivoDe(aplicacion))
{ }

void Registro::UsarArchivo(const QString& archivo)
{
    // Objects built earlier keep the path they already have.
    archivoForzado() = archivo;
}

QString Registro::GetSetting(const QString& seccion, const QString& clave,
                             const QString& porDefecto) const
{
    const QSettings ajustes(m_archivo, QSettings::IniFormat);
    return ajustes.value(Llave(seccion, clave), porDefecto).toString();
}

void Registro::SaveSetting(const QString& seccion, const QString& clave, const QString& valor)
{
    QDir().mkpath(QFileInfo(m_archivo).absolutePath());
    QSettings ajustes(m_archivo, QSettings::IniFormat);
    // The value reaches the file at the latest when `ajustes` is destroyed, on return.
    ajustes.setValue(Llave(seccion, clave), valor);
}

void Registro::DeleteSetting(const QString& seccion, const QString& clave)
{
    QSettings ajustes(m_archivo, QSettings::IniFormat);
    ajustes.remove(Llave(seccion, clave));
}

QString Registro::GetSetting(const Ajuste& ajuste) const
{
    return GetSetting(ajuste.seccion, ajuste.clave, ajuste.porDefecto);
}

void Registro::SaveSetting(const Ajuste& ajuste, const QString& valor)
{
    SaveSetting(ajuste.seccion, ajuste.clave, valor);
}
