#pragma once

#include <memory>

#include <QSize>
#include <QString>

class Conexion;
class FrmDocumentos;

enum class MostrarVentana
{
    No,
    Visible,
    Activa ///< shown and made the active window, for tests that type into it
};

/// A document window opened as the main window opens one: the dialog protocol's
/// `EstadoDialogo` and `ParametroDialogo1` set first, then the window made on a connection.
/// `VentanaDocumentoDePrueba{.tipo = u"venta"_s, .mostrar = MostrarVentana::Activa}.Abrir()`
struct VentanaDocumentoDePrueba
{
    QString tipo; ///< `ParametroDialogo1`: the document type, or what the mode asks for
    int modo = 0; ///< `EstadoDialogo`: 0 a new document
    Conexion* conexion = nullptr; ///< the shared `modModulo::Conexion` when null
    MostrarVentana mostrar = MostrarVentana::No;
    QSize tamano = QSize(); ///< the size it is shown at, when valid

    std::unique_ptr<FrmDocumentos> Abrir() const;
};

/// Types `texto` into the code cell of line `fila` (-1: a new row opened for it), leaves the
/// cell with Enter and lets the window act on it.
void TeclearCodigo(FrmDocumentos& ventana, const QString& texto, int fila = -1);

/// Fills what the checks before a save read so that a new document of one line passes them:
/// set 3, at most one line, customer C1 paying cash, the four checks of the customer's tab at
/// "Permitir".
void PrepararParaGuardar(FrmDocumentos& ventana);
