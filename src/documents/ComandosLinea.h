#pragma once

#include <QString>

/// The current line as the capture commands hand it over.
struct LineaCaptura
{
    QString codigo;
    QString descripcion;
    double cantidad = 0;
};

/// What the document window tells the capture dialogs about itself.
struct DocumentoCaptura
{
    QString tipo;       // the type key
    QString folioTabla; // the working set
    /// Empty for a new document; the folio box of a saved one.
    QString folio;
};

/// The capture dialogs the line commands open by name.
inline const QString VentanaSeries = QStringLiteral("FrmSeries");
inline const QString VentanaPedimentos = QStringLiteral("FrmPedimentos");

/// Serial, batch and customs numbers are captured only for these types.
bool AdmiteCapturas(const QString& tipo);

/// Sets the dialog parameters of the serial and batch capture `FrmSeries` and opens it.
/// False, with nothing opened, for another type, a line without description or no dialog.
bool AbrirCapturaSeries(const DocumentoCaptura& documento, const LineaCaptura& linea);
/// The same for the customs capture `FrmPedimentos`.
bool AbrirCapturaPedimentos(const DocumentoCaptura& documento, const LineaCaptura& linea);

/// The link with the article presenter in the registry of "Korvatel2011".
class EnlacePresentador
{
public:
    /// Writes the set and the price level (`indicePrecio`, the selector's entry) and the mark.
    static void Publicar(const QString& folioTabla, int indicePrecio);
    /// Starts `Presentador` of the program folder without waiting; false when it could not.
    static bool Iniciar();
    /// True once after the presenter was started: the mark goes back to "0".
    static bool Atender();
};
