#pragma once

#include <QString>
#include <QTimer>

#include "platform/LectorHuellas.h"

/// The reader where no reader library exists: each file `*.muestra` that appears in a folder
/// is one finger read (handed over in name order, then removed). A template is a short
/// header and the SHA-256 digest of the finger's sample, so a sample matches the template
/// of exactly the same sample; enrolment wants that many equal samples.
class LectorHuellasArchivos : public LectorHuellas
{
public:
    explicit LectorHuellasArchivos(const QString& carpeta);

    void Iniciar(AlLeer alLeer) override;
    void Detener() override;
    int MuestrasPorHuella() const override { return 4; }
    QByteArray CrearPlantilla(const QList<QByteArray>& muestras) const override;
    bool PlantillaValida(const QByteArray& plantilla) const override;
    std::optional<bool> Verificar(const QByteArray& muestra,
                                  const QByteArray& plantilla) const override;

    /// Reads the samples waiting in the folder now (the timer does it every 250 ms).
    void Revisar();

private:
    QString m_carpeta;
    AlLeer m_alLeer;
    QTimer m_temporizador;
};
