#pragma once

#include <QString>

#include "documents/Documento.h"

class Conexion;

/// What the counter sale's checks read: the sale as a document model (its totals read from
/// the working set), the window's limits and the user's own three-state rights.
struct DatosValidacion
{
    Documento venta;
    int maximoArticulos = 0;
    QString clientePredeterminado;
    // 0 refuse, 1 ask, 2 allow: the user's own flags, no supervisor.
    int notaPendiente = 0;
    int notaVencida = 0;
    int saldoExcedente = 0;
    int rangoPrecios = 0;
    /// The `dato` value `ComprobarExistencias`.
    QString comprobarExistencias;
};

/// The checks before saving a counter sale, in their order, through the document window's
/// steps. Writes nothing; true when the sale may be saved.
bool ValidarVentaMostrador(Conexion& conexion, const DatosValidacion& datos);
