#pragma once

#include <functional>

#include <QString>

#include "documents/Documento.h"

class Conexion;

/// What the checks read besides the document: the limits and rights the window holds.
struct OpcionesValidacion
{
    int maximoLineas = 0;
    // The four rights of the Permisos tab: 0 refuse, 1 ask, 2 allow.
    int pendiente = 0;
    int vencida = 0;
    int excedente = 0;
    int rango = 0;
    /// A customer without open notes passes the credit limit (the counter sale's rule).
    bool limiteSoloConNotas = false;
    /// The last check, of stock and returns; none passes.
    std::function<bool()> comprobarExistencias;
};

/// The checks before saving: every question of a save is asked here, before anything of the
/// document is written. Only the one-line invoice rewrites the working set (in one unit of
/// work) and stores the concept. A check whose query fails refuses the save.
class ValidadorDocumento
{
public:
    ValidadorDocumento(Conexion& conexion, const Documento& documento,
                       const OpcionesValidacion& opciones);

    /// True when every check passed.
    bool Validar();
    /// The refusal was for the missing payment condition: the window focuses its box.
    bool FaltaCondicion() const { return m_faltaCondicion; }
    /// The invoice was turned into one concept line.
    bool UnaLinea() const { return m_unaLinea; }
    /// A query failed: the check could not be made, so the save is refused (shown here).
    static bool NoSePudo();

    // The single steps, also run in their own order by the counter sale.
    /// 1 passes, 0 refuses, 2 the invoice became one line (3c to 3e skipped).
    int Cadena();
    bool NotasPendientes();
    bool LimiteCredito();
    bool FolioEscrito();
    bool Capturas(const QString& tabla, const QString& columna, const QString& texto);
    bool RangoPrecios();

private:
    bool DerechoModificar();
    bool ConvertirEnUnaLinea();
    bool Credito();
    bool Huella();

    Conexion& m_conexion;
    const Documento& m_documento;
    const OpcionesValidacion& m_opciones;
    bool m_faltaCondicion = false;
    bool m_unaLinea = false;
};
