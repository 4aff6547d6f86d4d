#pragma once

#include <functional>

#include <QString>

#include "documents/TotalesDocumento.h"

class Conexion;

/// What the checks before saving read of the document window, collected by the window.
struct DatosValidacion
{
    QString tipo;        // type key
    QString noDocumento; // empty for a new document
    bool modificado = false;
    QString folioTabla;     // the working set
    QString tablaDocumento; // header table of the type
    QString folioManual;    // the folio typed or picked
    int maximoLineas = 0;
    QString condicion; // text of the condition box
    QString estado;    // caption of the state label
    TotalesDocumento totales;
    bool desglosar = true; // false: "No Desglosar Impuestos"
    QString codigoEmpresa; // the party loaded into the header
    QString regIeps;
    bool pagoInmediato = false;
    bool actualizarInventario = true;
    // The four rights of the Permisos tab: 0 refuse, 1 ask, 2 allow.
    int pendiente = 0;
    int vencida = 0;
    int excedente = 0;
    int rango = 0;
    QString numeroControl;
    QString documentoOrigen;
    QString tablaFoliosFactura;
    /// Step 10, the stock and return checks of the window's lines; none passes.
    std::function<bool()> comprobarExistencias;
};

/// The checks before saving: every question of a save is asked here, before anything of the
/// document is written. Only the one-line invoice rewrites the working set (in one unit of
/// work) and stores the concept. A check whose query fails refuses the save.
class ValidadorDocumento
{
public:
    ValidadorDocumento(Conexion& conexion, const DatosValidacion& datos);

    /// True when every check passed.
    bool Validar();
    /// The refusal was for the missing payment condition: the window focuses its box.
    bool FaltaCondicion() const { return m_faltaCondicion; }
    /// The invoice was turned into one concept line.
    bool UnaLinea() const { return m_unaLinea; }
    /// A query failed: the check could not be made, so the save is refused (shown here).
    static bool NoSePudo();

private:
    bool DerechoModificar();
    /// 1 passes, 0 refuses, 2 the invoice became one line (3c to 3e skipped).
    int Cadena();
    bool ConvertirEnUnaLinea();
    bool Credito();
    bool Huella();
    bool NotasPendientes();
    bool LimiteCredito();
    bool FolioEscrito();
    bool Capturas(const QString& tabla, const QString& columna, const QString& texto);
    bool RangoPrecios();

    Conexion& m_conexion;
    const DatosValidacion& m_datos;
    bool m_faltaCondicion = false;
    bool m_unaLinea = false;
};
