#pragma once

#include <QList>
#include <QString>

/// One entry of the substitute list: what it shows and, for warehouses, its number.
struct EntradaSustituto
{
    QString valor;
    QString numero; // mode 12: the two digits after "Almacen"; empty otherwise
};

/// One reference moved when a record is replaced: the table and its column.
struct ReferenciaSustituida
{
    QString tabla;
    QString columna;
};

/// The catalogues the substitute dialog serves, by the mode in `EstadoDialogo`.
namespace Sustitucion {

inline constexpr int Productos = 11;
inline constexpr int Almacenes = 12;
inline constexpr int Condiciones = 16;
inline constexpr int Vendedores = 17;
inline constexpr int Rutas = 19;
inline constexpr int Usuarios = 20;

/// The records offered for `modo`, in the order the server gives them. In the replacing
/// modes the record `excluido` is left out: choosing it would move nothing while the opener
/// deletes a code still in use. Unknown modes list nothing.
QList<EntradaSustituto> Lista(int modo, const QString& excluido);

/// The references `modo` moves, in the order they are moved.
const QList<ReferenciaSustituida>& Referencias(int modo);

/// Moves every reference of `modo` from `viejo` to `sustituto`. Runs inside the opener's unit
/// of work, which then deletes the record: false (a statement failed) dooms the whole.
bool MoverReferencias(int modo, const QString& sustituto, const QString& viejo);

} // namespace Sustitucion
