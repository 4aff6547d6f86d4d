#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

#include "core/ventanas/RegistroVentanas.h"
#include "platform/LectorHuellas.h"

/// A reader the test plays: `Leer` puts a finger on it. A template is "T:" and its sample;
/// the template "T:SINRESULTADO" gives a comparison without result. Installed for its life.
class LectorGuionado : public LectorHuellas
{
public:
    LectorGuionado() { Servicio<LectorHuellas>::Instalar(this); }
    ~LectorGuionado() override { Servicio<LectorHuellas>::Instalar(nullptr); }

    void Iniciar(AlLeer alLeer) override { m_alLeer = std::move(alLeer); }
    void Detener() override { m_alLeer = nullptr; }
    bool Leyendo() const { return bool(m_alLeer); }

    /// A finger read; the window must be listening.
    void Leer(const QByteArray& muestra)
    {
        ASSERT_TRUE(Leyendo()) << "no window listens to the reader";
        m_alLeer(muestra);
    }

    int MuestrasPorHuella() const override { return 2; }
    QByteArray CrearPlantilla(const QList<QByteArray>& muestras) const override
    {
        for (const QByteArray& muestra : muestras)
            if (muestra != muestras.first())
                return {};
        return "T:" + muestras.first();
    }
    bool PlantillaValida(const QByteArray& plantilla) const override
    {
        return plantilla.startsWith("T:");
    }
    std::optional<bool> Verificar(const QByteArray& muestra,
                                  const QByteArray& plantilla) const override
    {
        comparadas.append(plantilla);
        if (plantilla == "T:SINRESULTADO")
            return std::nullopt;
        return plantilla.mid(2) == muestra;
    }

    /// Every template compared, in order.
    mutable QList<QByteArray> comparadas;

private:
    AlLeer m_alLeer;
};
