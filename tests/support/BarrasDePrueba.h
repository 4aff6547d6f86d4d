#pragma once

#include <QString>

#include "core/principal/BarrasImpresion.h"

/// The print toolbars without a main window: they keep what a window puts on them.
class BarrasDePrueba : public BarrasImpresion
{
public:
    int Estilo() const override { return estilo; }
    void PonerEstilo(int posicion) override
    {
        if (posicion >= 1 && posicion <= 3)
            estilo = posicion;
    }
    QString Copias() const override { return copias; }
    void PonerCopias(const QString& texto) override { copias = texto; }
    QString Impresora() const override { return impresora; }
    void PonerImpresora(const QString& nombre) override { impresora = nombre; }

    int estilo = 1;
    QString copias = QStringLiteral("1");
    QString impresora;
};
