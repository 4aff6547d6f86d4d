#pragma once

#include <QList>
#include <QString>

/// The company's warehouses: each one a `dato` key "Almacen" + NN ("01".."99") holding its
/// name, and a stock column of the same name in `almacen`. Columns are only ever added, so a
/// removed warehouse's stock can be taken up again by the next one given its number.
namespace Almacenes {

inline constexpr int Maximo = 99;

struct Almacen
{
    QString numero; // two digits
    QString nombre;
};

/// The warehouses in use, by number; only keys of exactly "Almacen" and two digits count.
/// False when they could not be read.
bool Lista(QList<Almacen>& almacenes);

/// The lowest number in no use, two digits; empty when all of them are.
QString NumeroLibre(const QList<Almacen>& almacenes);

/// Only letters A to Z and a to z, digits and "_", and not empty.
bool NombreValido(const QString& nombre);

/// A name already given, compared without regard to case: documents keep the name, so two
/// equal names could not be told apart.
bool NombreRepetido(const QList<Almacen>& almacenes, const QString& nombre);

/// The stock column of warehouse `numero` ("01".."99"); empty for anything else.
QString Columna(const QString& numero);

/// Whether `almacen` has the column. False in `leida` when that could not be read.
bool ColumnaExiste(const QString& columna, bool& leida);

/// Adds the stock column, 0 for every product. DDL commits by itself: never inside a unit of
/// work.
bool AgregarColumna(const QString& columna);

/// The `dato` row of the new warehouse and, with `enCeros`, its stock column at 0, in one
/// unit of work.
bool Dar(const QString& numero, const QString& nombre, bool enCeros);

/// Deletes the warehouse's `dato` row and, with `enCeros`, sets its stock to 0, in one unit
/// of work. The column stays. False, with nothing changed, when the number no longer names
/// the warehouse `nombre`.
bool Quitar(const QString& numero, const QString& nombre, bool enCeros);

} // namespace Almacenes

/// The commands of the menu items `MnuAgregarAlmacen` and `MnuEliminarAlmacen`. Both need the
/// permission "ModificarTablas" (they change the schema and zero stock).
void MnuAgregarAlmacen();
void MnuEliminarAlmacen();
