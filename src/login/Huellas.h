#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QString>

class ConjuntoDatos;
class LectorHuellas;

/// A window's template object: made at the first load and reused for every row after.
struct PlantillaHuella
{
    QByteArray Datos;
};

/// The reader installed for the program (`Servicio<LectorHuellas>`), or nullptr.
LectorHuellas* LectorInstalado();

/// The scratch file that carries one template between the database and a template object.
QString ArchivoPlantilla();

/// Loads the template of the current row of `fila` (a row of `huelladigital`) through the
/// scratch file into `plantilla`, made when it has none yet. False when the row holds no
/// template the reader can use; `fila` is neither moved nor closed.
bool CargarPlantilla(const ConjuntoDatos& fila, std::optional<PlantillaHuella>& plantilla,
                     const LectorHuellas& lector);

/// Stores one enrolled finger of the person named by `ParametroDialogo1` (code) and
/// `ParametroDialogo2` (type) through the scratch file, and writes `mascara` into every row
/// of that person; all or nothing. False with the cause in `error`.
bool GuardarHuella(int NumeroHuella, const QByteArray& plantilla, int mascara, QString* error);

/// Deletes that person's rows of finger `NumeroHuella` and writes `mascara` into the rows
/// left; all or nothing.
bool EliminarHuella(int NumeroHuella, int mascara, QString* error);

/// The enrolled-finger mask stored for the person (`Mascara` of the first row, 0 without
/// rows); nothing when it could not be read.
std::optional<int> MascaraGuardada(const QString& tipo, const QString& codigo, QString* error);

/// What one sample gave against a set of rows of `huelladigital`.
struct ResultadoMuestra
{
    std::optional<QString> codigo; // `CodigoPersona` of the first row that matched
    bool fallida = false;          // the status the reader's control reports
};

/// Compares `muestra` with the template of each row of `filas` in turn: the first row that
/// matches and that `aceptar` takes (all, when not given) ends the search. A row without a
/// usable template never matches; a comparison without result ends the search as failed.
ResultadoMuestra CompararMuestra(const QByteArray& muestra, ConjuntoDatos& filas,
                                 std::optional<PlantillaHuella>& plantilla,
                                 const LectorHuellas& lector,
                                 const std::function<bool(const QString& codigo)>& aceptar = {});
