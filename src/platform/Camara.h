#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

class QWidget;

/// The first video input of the computer, as the picture capture uses it. Installed through
/// `Servicio<Camara>` by main(); with none installed there is no device.
class Camara
{
public:
    virtual ~Camara() = default;

    /// Opens the first video input with its live picture filling `vista`. False when there
    /// is no device.
    virtual bool Conectar(QWidget* vista) = 0;
    /// Releases the device; nothing when it is not open.
    virtual void Desconectar() = 0;
    /// The picture the device shows now; a null image when it has none.
    virtual QImage CuadroActual() = 0;

    /// The formats the device offers, as the user chooses among them.
    virtual QStringList Formatos() const = 0;
    virtual bool ElegirFormato(int indice) = 0;

    /// Whether a video sequence can be recorded.
    virtual bool PuedeGrabar() const = 0;
    virtual bool IniciarGrabacion(const QString& archivo) = 0;
    virtual void DetenerGrabacion() = 0;
};
