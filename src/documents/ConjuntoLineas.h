#pragma once

#include <functional>

#include <QString>

class Conexion;

/// The working sets of lines in `documentoaux` (with their serial and customs numbers in
/// `serieaux` and `pedimentoaux`), shared by the document windows and the counter sale.
///
/// A set is a handful of rows among every station's, and on a table that small the server
/// would rather scan it: a statement that writes or locks a set's rows names the set's key
/// (`FORCE INDEX (FolioTabla)`), or it would lock the other stations' sets, wait for their
/// saves and deadlock with them.
class ConjuntoLineas
{
public:
    explicit ConjuntoLineas(Conexion& conexion);

    /// Takes a new set number (the highest in `documentoaux` plus one, "1" when there is
    /// none) and runs `escribir` with it, which must write the set's first rows: both in one
    /// unit of work that waits for every other allocation, so no two sets get one number.
    /// Inside an open unit of work it joins it. Empty when it failed or `escribir` wrote no
    /// row of the set; then nothing of it stayed.
    QString NuevoFolioTabla(const std::function<bool(const QString& folioTabla)>& escribir);

    /// Empties set `folioTabla` (its rows of the three tables) and runs `escribir` with its
    /// number to write the new lines, in one unit of work holding the allocation as
    /// `NuevoFolioTabla` does: while the set stands empty no other station can take its
    /// number. With "0" a new number is taken. Gives the set's number, "0" when no line is
    /// left in it, empty when it failed (then nothing changed).
    QString Reemplazar(const QString& folioTabla,
                       const std::function<bool(const QString& folioTabla)>& escribir);

    /// The lines query of type `clave`, with the set number bound as its one parameter.
    static QString ConsultaLineas(const QString& clave);

    /// Deletes the rows that belong to no set, of every station.
    bool BorrarSinConjunto();
    /// Deletes the set's rows of the three tables, all or nothing; without `conCapturas` the
    /// caller knows the set has no serial or customs capture rows, and only its lines go.
    bool Descartar(const QString& folioTabla, bool conCapturas = true);
    /// After the last line was deleted: the set's serial and customs rows go too, so a later
    /// set with the same number inherits none. True when nothing remains of the set.
    bool LiberarSiVacio(const QString& folioTabla);

private:
    /// Inside a unit of work: the number the next set takes (the highest plus one).
    bool SiguienteNumero(QString& numero);
    bool BorrarConjunto(const QString& folioTabla);
    /// How many lines set `folioTabla` holds; -1 when it could not be read.
    qlonglong LineasDe(const QString& folioTabla);

    Conexion& m_conexion;
};
