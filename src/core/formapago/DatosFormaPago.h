#pragma once

#include <array>
#include <optional>

#include <QString>

#include "core/formapago/DatosCheque.h"

/// Everything an accepted tender dialog collected, which `AplicarFormaPago` writes and
/// `ConcluirFormaPago` finishes. The dialog itself writes nothing.
struct DatosFormaPago
{
    int modo = 0;                      // `EstadoDialogo` at load
    std::array<double, 10> importes{}; // as `ImportesPago`
    double debido = 0;                 // `ValorDialogo` at load
    QString folioPagado;               // the folio of the document paid
    QString ventana;                   // "Principal" or "Finanzas"
    QString cajaEstacion;              // the station's cash box

    // The credit note charged: its `No_documento` (empty: none), the amount applied and
    // whether it is printed again after the commit.
    QString notaCredito;
    double aplicadoNota = 0;
    bool reimprimirNota = false;

    bool pagoDeCaja = false;           // modes 34 and 423: "¿Realizarás el pago de la Caja?"
    double tipoCambio = 0;             // stored in the open period
    std::optional<DatosCheque> cheque; // the cheque window's answers
};

/// What `AplicarFormaPago` gives back.
struct ResultadoFormaPago
{
    QString idCorteCaja = QStringLiteral("0"); // modes 34 and 423: the period charged
    QString error;                             // why it failed, for the user, in Spanish
};
