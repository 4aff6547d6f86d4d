#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QList>

/// A fingerprint reader and its matcher. Samples (the features of one finger read) and
/// templates (one enrolled finger) are opaque bytes whose format belongs to the reader; the
/// program only stores templates and hands them back.
class LectorHuellas
{
public:
    using AlLeer = std::function<void(const QByteArray& muestra)>;

    virtual ~LectorHuellas() = default;

    /// From now on each finger read goes to `alLeer`, on the user-interface thread, until
    /// `Detener`. A later call replaces the receiver.
    virtual void Iniciar(AlLeer alLeer) = 0;
    virtual void Detener() = 0;

    /// Samples of one finger that enrolment needs to make its template.
    virtual int MuestrasPorHuella() const = 0;
    /// The template of one finger from its samples; empty when they make none.
    virtual QByteArray CrearPlantilla(const QList<QByteArray>& muestras) const = 0;
    /// Whether `plantilla` is a template this reader can compare (its deserialisation).
    virtual bool PlantillaValida(const QByteArray& plantilla) const = 0;
    /// Whether `muestra` comes from the finger of `plantilla`; nothing when the comparison
    /// gives no result.
    virtual std::optional<bool> Verificar(const QByteArray& muestra,
                                          const QByteArray& plantilla) const = 0;
};
