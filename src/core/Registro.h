#pragma once

#include <QString>
#include <QVariant>

/// One registry value: section, key and the default a Part gives it.
struct Ajuste
{
    QString seccion;
    QString clave;
    QString porDefecto;
};

/// The per-user registry under the product name ("Korvatel"): one INI file through QSettings.
/// Tests point it at a temporary file with `UsarArchivo`.
class Registro
{
public:
    Registro();

    QString GetSetting(const QString& seccion, const QString& clave,
                       const QString& porDefecto = QString()) const;
    void SaveSetting(const QString& seccion, const QString& clave, const QString& valor);
    void DeleteSetting(const QString& seccion, const QString& clave);

    QString GetSetting(const Ajuste& ajuste) const;
    void SaveSetting(const Ajuste& ajuste, const QString& valor);

    /// The file behind the registry.
    QString Archivo() const { return m_archivo; }

    /// Makes every `Registro` created afterwards use `archivo`; empty returns to the user's.
    static void UsarArchivo(const QString& archivo);

private:
    QString m_archivo;
};
