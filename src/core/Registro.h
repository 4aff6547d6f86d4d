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

/// The per-user registry of an application key: "Korvatel" (the program's own) or
/// "Korvatel2011" (the link with the article presenter); one INI file each through QSettings.
/// Tests point it at a temporary file with `UsarArchivo`.
class Registro
{
public:
    Registro();
    /// The registry of application `aplicacion`; any key but the two above reads as "Korvatel".
    explicit Registro(const QString& aplicacion);

    QString GetSetting(const QString& seccion, const QString& clave,
                       const QString& porDefecto = QString()) const;
    void SaveSetting(const QString& seccion, const QString& clave, const QString& valor);
    void DeleteSetting(const QString& seccion, const QString& clave);

    QString GetSetting(const Ajuste& ajuste) const;
    void SaveSetting(const Ajuste& ajuste, const QString& valor);

    /// The file behind the registry.
    QString Archivo() const { return m_archivo; }

    /// Makes every `Registro` of "Korvatel" created afterwards use `archivo`, and those of
    /// "Korvatel2011" the file "Korvatel2011.ini" beside it; empty returns to the user's.
    static void UsarArchivo(const QString& archivo);

private:
    QString m_archivo;
};
