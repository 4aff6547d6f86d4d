#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QString>

#include "core/db/EjecutarEnTransaccion.h"
#include "core/db/ErrorBd.h"

class Conexion;

/// What a text column holds, as the server reports it: at most `caracteres` characters and
/// `bytes` bytes of the tables' character set. A VARCHAR(n) of utf8mb3 holds n characters of
/// any kind (3n bytes); a TEXT holds 65 535 bytes, so fewer characters with accents or symbols.
struct AnchoColumna
{
    qint64 caracteres = -1; // -1: no limit known
    qint64 bytes = -1;
};

/// The text columns of a table, by lower-case name.
using AnchosTabla = QHash<QString, AnchoColumna>;

/// The text columns of `tabla` on the database of `conexion`: the limits the server would cut a
/// longer value to without a word in its non-strict mode. Read once per database and table
/// (the schema changes only at start-up); nothing when the read failed.
std::optional<AnchosTabla> AnchosDeColumnas(Conexion& conexion, const QString& tabla);

/// The most characters a box that edits a column `ancho` may take: its characters, or
/// `entrada` when that is smaller and not 0.
int LimiteDeCaja(const AnchoColumna& ancho, int entrada = 0);

/// The refusal of `valor` for the field `campo` of a column `ancho`: characters the tables
/// cannot store, more characters or more bytes than the column holds. Empty when it fits.
QString TextoQueNoCabe(const QString& campo, const QString& valor, const AnchoColumna& ancho);

/// A text of a record, with the caption of the box that edits it.
struct TextoDeCampo
{
    QString columna;
    QString rotulo;
    QString valor;
};

/// The first text of `textos` that its column of `tabla` cannot hold.
struct RechazoDeTexto
{
    QString columna; // empty when the widths could not be read
    ErrorBd error;   // `EsValorRechazado()`, its message naming the field and its limit
};

/// Checks `textos` against the columns of `tabla` before a write: the first that does not fit,
/// or the failure to read the widths (nothing is written without them); nothing when all fit.
/// Inside a unit of work a refusal dooms it, with the refusal as its cause.
std::optional<RechazoDeTexto> RevisarTextos(Conexion& conexion, const QString& tabla,
                                            const QList<TextoDeCampo>& textos);

/// `RevisarTextos` as a write answers: a failed unit of work whose error is the refusal, the
/// refused column left in `columna` (emptied first); nothing when every text fits.
std::optional<ResultadoTransaccion> EscrituraRechazada(Conexion& conexion, const QString& tabla,
                                                       const QList<TextoDeCampo>& textos,
                                                       QString& columna);
