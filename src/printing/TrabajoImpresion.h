#pragma once

#include <QString>

/// A position of a format's sector origin, in centimetres.
struct OrigenSector
{
    float x = 0;
    float y = 0;
};

/// The choices of one print job, read from the print toolbars when it starts.
struct EstadoTrabajo
{
    /// The format number: "1" Ticket, "2" Nota A, "3" Nota B.
    QString forma;
    /// The printer caption; the text printing writes to it as a device or share name.
    QString impresora;
    /// The copies caption as a number; 0 until one is read.
    quint8 copias = 0;
};

/// What a job takes from the settings rows of its format; each starts at 0 for every job.
struct AjustesFormato
{
    /// "AjustarDescripcion": the longest line description printed, in characters.
    quint8 anchoDescripcion = 0;
    /// "EspacioProductos": the distance between two document lines, in centimetres.
    float espacioProductos = 0;
    OrigenSector encabezado; // "PosicionEncabezado"
    OrigenSector cuerpo;     // "PosicionCuerpo"
    OrigenSector pie;        // "PosicionPie"
    /// The `dato` setting "Tamaño"; 0 when it is missing.
    quint8 tamanoPredeterminado = 0;

    /// The points a drawing row of size `tamanoFila` prints in: its own when above 0, else
    /// the default size, else 10 (a company without one still prints legibly).
    double TamanoDeFila(double tamanoFila) const
    {
        if (tamanoFila > 0)
            return tamanoFila;
        return tamanoPredeterminado > 0 ? tamanoPredeterminado : 10;
    }
};
