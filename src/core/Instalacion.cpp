/*
 * Reads and writes the Instalacion group of one INI file, opening a new QSettings for each call,
 * so the object holds only the path. The password key goes through the same two methods as text:
 * its bytes are decoded from Windows-1252 before saving and encoded again after reading.
 */
#include "core/Instalacion.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSettings>

#include "core/ArchivoPrivado.h"
#include "core/CarpetaPrograma.h"
#include "core/Windows1252.h"

using namespace Qt::StringLiterals;

namespace {
constexpr int largoClave = 10;
}

Instalacion::Instalacion(const QString& archivo)
    : m_archivo(archivo.isEmpty() ? RutaPrograma(u"instalacion.ini"_s) : archivo)
{ }

QString Instalacion::Valor(const QString& clave, const QString& porDefecto) const
{
    const QSettings ajustes(m_archivo, QSettings::IniFormat);
    return ajustes.value(u"Instalacion/"_s + clave, porDefecto).toString();
}

bool Instalacion::GuardarValor(const QString& clave, const QString& valor)
{
    // 0600 before the key goes in: QSettings keeps an existing file's mode when it rewrites.
    if (!PrepararArchivoPrivado(m_archivo))
        return false;
    QSettings ajustes(m_archivo, QSettings::IniFormat);
    ajustes.setValue(u"Instalacion/"_s + clave, valor);
    // Writes now, so that status() below can report a failed write; left to the destructor, the
    // error would be lost.
    ajustes.sync();
    return ajustes.status() == QSettings::NoError;
}

QByteArray Instalacion::ClaveContrasenas() const
{
    return Windows1252::Codificar(Valor(u"ClaveContrasenas"_s));
}

bool Instalacion::GuardarClaveContrasenas(const QByteArray& clave)
{
    return GuardarValor(u"ClaveContrasenas"_s, Windows1252::Decodificar(clave));
}

QByteArray Instalacion::NuevaClave()
{
    // Letters and digits only: no quote, comma or line break can reach the station files.
    static const char alfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray clave;
    // sizeof also counts the closing NUL, 63 in all, so the bound is 62 and the index runs from 0
    // to 61.
    for (int i = 0; i < largoClave; ++i)
        clave.append(alfabeto[QRandomGenerator::system()->bounded(int(sizeof alfabeto) - 1)]);
    return clave;
}
