#pragma once

#include <QByteArray>
#include <QString>

/// Settings of the installation (not of a user): `instalacion.ini` in the program folder,
/// written with mode 0600 because it holds the password key.
class Instalacion
{
public:
    /// Reads the file of the program folder, or `archivo` when given.
    explicit Instalacion(const QString& archivo = QString());

    QString Valor(const QString& clave, const QString& porDefecto = QString()) const;
    bool GuardarValor(const QString& clave, const QString& valor);

    /// The 10-character password key: drives the station files' scrambler and the
    /// database's encryption of user passwords. Windows-1252 bytes; empty when not set.
    QByteArray ClaveContrasenas() const;
    bool GuardarClaveContrasenas(const QByteArray& clave);

    /// A new random key of printable characters (for a new installation).
    static QByteArray NuevaClave();

    QString Archivo() const { return m_archivo; }

private:
    QString m_archivo;
};
