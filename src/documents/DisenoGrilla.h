#pragma once

#include <QList>
#include <QString>

/// The description's column in every layout of the lines grid.
inline constexpr int ColumnaDescripcion = 2;

/// One column of the lines grid as the window shows it.
struct ColumnaGrilla
{
    QString nombre;
    QString formato;           // number format; empty: none
    bool mascaraFecha = false; // "Date Mask" edit mask
    bool bloqueada = false;
    int ancho = 0;
    bool visible = true;
};

/// What the layout depends on besides the registry.
struct OpcionesGrilla
{
    QString tipo;                    // the window's type key
    QString documentoOrigen;         // type key of the loaded source lines; empty: none
    bool bloquearPrecios = false;    // "Bloquear Columna Precios"
    bool modificarDescuentos = true; // "Modificar Descuentos"
    int decCant = 0;
    int decMoneda = 0;
    int decPorc = 0;
    QList<int> anchosActuales; // current widths by column; missing ones are 0
    int altoActual = 0;
};

/// The layout the window applies in one call.
struct DisenoGrilla
{
    QList<ColumnaGrilla> columnas;
    int altoFila = 0;
};

/// "#,##0" (or "##0" for a percentage) followed by a point and `decimales` zeros.
QString FormatoNumero(int decimales, bool porcentaje = false);

/// The layout of the lines grid for `opciones`, widths and row height read from the
/// registry sections "AnchoCol_" and "AltoFila_" followed by the type key.
DisenoGrilla DisenarGrilla(const OpcionesGrilla& opciones);
