#pragma once

#include <memory>

#include "platform/Camara.h"

/// The first video input through Qt Multimedia (on Linux, V4L2 cameras through GStreamer).
class CamaraQt : public Camara
{
public:
    CamaraQt();
    ~CamaraQt() override;

    bool Conectar(QWidget* vista) override;
    void Desconectar() override;
    QImage CuadroActual() override;
    QStringList Formatos() const override;
    bool ElegirFormato(int indice) override;
    bool PuedeGrabar() const override;
    bool IniciarGrabacion(const QString& archivo) override;
    void DetenerGrabacion() override;

private:
    struct Abierta;
    std::unique_ptr<Abierta> m_abierta;
};
