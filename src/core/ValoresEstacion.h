#pragma once

#include <array>

#include <QString>

/// The fifteen values of `beep.dat`, in file order.
struct ValoresEstacion
{
    quint8 SegundosConexiones = 0;
    QString ValorConservado; // read and written back unchanged
    QString EstiloImpresion; // "0" ticket, "1" note A, "2" note B
    QString CajaEstacion;
    quint8 CodigoCajon = 0;
    std::array<QString, 10> ImpresorasEstacion; // cash box, collections, ... counter sales

    bool operator==(const ValoresEstacion&) const = default;
};
