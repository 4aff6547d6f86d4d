/*
 * Allocates, fills and deletes the numbered sets of lines in `documentoaux`, together with their
 * rows in `serieaux` and `pedimentoaux`. A number exists only through the rows that carry it: the
 * next one is read from the highest in the table, so allocation, writing and counting happen in
 * one transaction under the numbering lock. The caller supplies the writing as a function that
 * receives the number. The deleting methods other than `BorrarSinConjunto` also clear the capture
 * rows, as a reused number would otherwise inherit them.
 */
#include "documents/ConjuntoLineas.h"

#include "core/db/Conexion.h"
#include "core/db/ConjuntoDatos.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/folios/TablaNumeracion.h"

using namespace Qt::StringLiterals;

namespace {

const QString claseNumeracion = u"FolioTabla"_s;

bool Correr(Conexion& conexion, const QString& sql, const QVariantList& valores = {})
{
    ConjuntoDatos rs;
    return EjecutarConsulta(conexion, rs, sql, valores);
}

} // namespace

ConjuntoLineas::ConjuntoLineas(Conexion& conexion)
    : m_conexion(conexion)
{ }

QString
ConjuntoLineas::NuevoFolioTabla(const std::function<bool(const QString& folioTabla)>& escribir)
{
    QString numero;
    const ResultadoTransaccion resultado = EjecutarEnTransaccion(m_conexion, [&] {
        // Cleared at the start and set only at the end, so a number from a failed run cannot be
        // returned.
        numero.clear();
        QString candidato;
        // The lock must come before the highest number is read; otherwise two stations could read
        // the same highest number and both take the one after it.
        if (!BloquearNumeracion(m_conexion, claseNumeracion) || !SiguienteNumero(candidato))
            return false;
        if (!escribir(candidato))
            return false;
        // A number is taken only by a row carrying it: without one, the next caller would
        // receive it as well.
        if (LineasDe(candidato) <= 0)
            return false;
        numero = candidato;
        return true;
    });
    return resultado ? numero : QString();
}

QString ConjuntoLineas::Reemplazar(const QString& folioTabla,
                                   const std::function<bool(const QString& folioTabla)>& escribir)
{
    QString numero;
    const ResultadoTransaccion resultado = EjecutarEnTransaccion(m_conexion, [&] {
        numero.clear();
        QString candidato = folioTabla;
        if (!BloquearNumeracion(m_conexion, claseNumeracion))
            return false;
        // A set that already has a number keeps it; the lock is taken in that case too, since the
        // number is free while its rows are deleted.
        if ((candidato.isEmpty() || candidato == u"0"_s) && !SiguienteNumero(candidato))
            return false;
        // The old rows go first, so `escribir` starts from an empty set and must write all the
        // lines that should remain.
        if (!BorrarConjunto(candidato) || !escribir(candidato))
            return false;
        const qlonglong lineas = LineasDe(candidato);
        if (lineas < 0)
            return false;
        // Writing no line is a valid result here, unlike in `NuevoFolioTabla`: the deletion stays
        // and "0" tells the caller that it no longer holds a set.
        numero = lineas > 0 ? candidato : u"0"_s;
        return true;
    });
    return resultado ? numero : QString();
}

bool ConjuntoLineas::SiguienteNumero(QString& numero)
{
    ConjuntoDatos rs;
    if (!EjecutarConsulta(m_conexion, rs, u"SELECT MAX(FolioTabla) FROM documentoaux"_s))
        return false;
    // MAX over an empty table gives one row with a null, which leads to "1"; a highest number of
    // 41 leads to "42".
    const QVariant mayor = rs.Eof() ? QVariant() : rs.Campo(0);
    numero = mayor.isNull() ? u"1"_s : QString::number(mayor.toLongLong() + 1);
    return true;
}

// Opens no transaction of its own: `Reemplazar` calls it inside one, so a failure at the second or
// third table also undoes the first deletion.
bool ConjuntoLineas::BorrarConjunto(const QString& folioTabla)
{
    return Correr(m_conexion,
                  u"DELETE a FROM documentoaux a FORCE INDEX (FolioTabla) WHERE a.FolioTabla=?"_s,
                  {folioTabla.toLongLong()})
        && Correr(m_conexion, u"DELETE FROM serieaux WHERE FolioTabla=?"_s, {folioTabla})
        && Correr(m_conexion, u"DELETE FROM pedimentoaux WHERE FolioTabla=?"_s, {folioTabla});
}

qlonglong ConjuntoLineas::LineasDe(const QString& folioTabla)
{
    ConjuntoDatos rs;
    if (!EjecutarConsulta(m_conexion, rs, u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=?"_s,
                          {folioTabla.toLongLong()})
        || rs.Eof())
        return -1;
    return rs.Campo(0).toLongLong();
}

// Only "fechaentrega" gets the delivery date, in place of price, discount and amount; the
// remaining types share the other column list, so code reading by position depends on the type.
QString ConjuntoLineas::ConsultaLineas(const QString& clave)
{
    if (clave == u"fechaentrega"_s)
        return u"SELECT Numero,Codigo,Descripcion,Cantidad,FechaEntrega,FolioTabla "
               "FROM documentoaux WHERE FolioTabla=?"_s;
    return u"SELECT Numero,Codigo,Descripcion,Cantidad,Precio,Descuento,Importe,FolioTabla "
           "FROM documentoaux WHERE FolioTabla=?"_s;
}

bool ConjuntoLineas::BorrarSinConjunto()
{
    return Correr(m_conexion,
                  u"DELETE a FROM documentoaux a FORCE INDEX (FolioTabla) WHERE a.FolioTabla=0"_s);
}

bool ConjuntoLineas::Descartar(const QString& folioTabla, bool conCapturas)
{
    // The deletions stop at the first failure, and the transaction then undoes the earlier ones.
    // Without `conCapturas` the two capture tables are not touched.
    const ResultadoTransaccion resultado = EjecutarEnTransaccion(m_conexion, [&] {
        return Correr(
                   m_conexion,
                   u"DELETE a FROM documentoaux a FORCE INDEX (FolioTabla) WHERE a.FolioTabla=?"_s,
                   {folioTabla.toLongLong()})
            && (!conCapturas
                || (Correr(m_conexion, u"DELETE FROM serieaux WHERE FolioTabla=?"_s, {folioTabla})
                    && Correr(m_conexion, u"DELETE FROM pedimentoaux WHERE FolioTabla=?"_s,
                              {folioTabla})));
    });
    return static_cast<bool>(resultado);
}

bool ConjuntoLineas::LiberarSiVacio(const QString& folioTabla)
{
    bool vacio = false;
    const ResultadoTransaccion resultado = EjecutarEnTransaccion(m_conexion, [&] {
        vacio = false;
        ConjuntoDatos rs;
        if (!EjecutarConsulta(m_conexion, rs,
                              u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=?"_s,
                              {folioTabla.toLongLong()}))
            return false;
        // Lines remain, so there is nothing to clean. The transaction ends well, but `vacio` is
        // still false and the method returns false, just as it does after a failure.
        if (rs.Eof() || rs.Campo(0).toLongLong() != 0)
            return true;
        vacio = true;
        return Correr(m_conexion, u"DELETE FROM serieaux WHERE FolioTabla=?"_s, {folioTabla})
            && Correr(m_conexion, u"DELETE FROM pedimentoaux WHERE FolioTabla=?"_s, {folioTabla});
    });
    return resultado && vacio;
}
