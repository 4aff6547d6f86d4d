/*
 * Checks texts against the widths of their table's columns before a write, so an overlong value is
 * refused instead of cut. EscrituraRechazada wraps RevisarTextos, which gets its widths from
 * AnchosDeColumnas and measures each text with TextoQueNoCabe. The widths come from the server on
 * first use and then from a map shared by all connections and guarded by a mutex. The first text
 * that fails ends the check, and its refusal also dooms an open unit of work.
 */
#include "core/db/AnchosColumnas.h"

#include <algorithm>

#include <QMutex>

#include "core/db/Conexion.h"
#include "core/db/Sentencia.h"
#include "core/db/TextoAlmacenable.h"

using namespace Qt::StringLiterals;

std::optional<AnchosTabla> AnchosDeColumnas(Conexion& conexion, const QString& tabla)
{
    static QMutex candado;
    static QHash<QString, AnchosTabla> leidos;
    // The connection string is part of the key, so tables of the same name in two databases keep
    // separate widths.
    const QString clave = conexion.Cadena() + u'\n' + tabla.toLower();
    {
        // The lock covers only the lookup, not the query below. Two threads may therefore both
        // read the same table, and the later insert replaces an equal entry.
        const QMutexLocker bloqueo(&candado);
        if (const auto hallado = leidos.constFind(clave); hallado != leidos.cend())
            return *hallado;
    }
    // Inside a unit of work a lost connection is the unit's to handle.
    if (!conexion.EnTransaccion() && (!conexion.Abierta() || conexion.Perdida()))
        conexion.Reabrir();
    auto rs = conexion.Consultar(
        u"SELECT COLUMN_NAME, CHARACTER_MAXIMUM_LENGTH, CHARACTER_OCTET_LENGTH "
        "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() AND TABLE_NAME=? "
        "AND CHARACTER_MAXIMUM_LENGTH IS NOT NULL"_s,
        {tabla});
    if (!rs)
        return std::nullopt;
    AnchosTabla anchos;
    while (rs->Siguiente())
        anchos.insert(rs->Valor(0).toString().toLower(),
                      {rs->Valor(1).toLongLong(), rs->Valor(2).toLongLong()});
    // An empty listing counts as a failure. Neither case is stored, so the next call asks the
    // server again.
    if (rs->UltimoError().Hay() || anchos.isEmpty())
        return std::nullopt;
    const QMutexLocker bloqueo(&candado);
    leidos.insert(clave, anchos);
    return anchos;
}

int LimiteDeCaja(const AnchoColumna& ancho, int entrada)
{
    // A one-line box holds at most 32 767 characters anyway.
    qint64 limite = ancho.caracteres >= 0 ? std::min<qint64>(ancho.caracteres, 32767) : 32767;
    // With 50 characters in the column, an `entrada` of 30 gives 30 and one of 80 gives 50.
    if (entrada > 0)
        limite = std::min<qint64>(limite, entrada);
    return int(limite);
}

QString TextoQueNoCabe(const QString& campo, const QString& valor, const AnchoColumna& ancho)
{
    if (!TextoAlmacenable(valor))
        return TextoNoAlmacenable(campo);
    // With no character above U+FFFF, each UTF-16 unit is one character.
    if (ancho.caracteres >= 0 && valor.size() > ancho.caracteres)
        return TextoMuyLargo(campo, int(ancho.caracteres), int(valor.size()));
    if (ancho.bytes >= 0) {
        // Bytes can run out before characters: 40 000 "ñ" pass a limit of 65 535 characters but
        // take 80 000 bytes.
        const qint64 bytes = valor.toUtf8().size();
        if (bytes > ancho.bytes)
            return TextoMuyLargoEnBytes(campo, ancho.bytes, bytes);
    }
    return QString();
}

namespace {

std::optional<RechazoDeTexto> PrimeroQueNoCabe(Conexion& conexion, const QString& tabla,
                                               const QList<TextoDeCampo>& textos)
{
    // The characters first: they need no width.
    for (const TextoDeCampo& texto : textos)
        if (!TextoAlmacenable(texto.valor))
            return RechazoDeTexto{texto.columna,
                                  ErrorBd::ValorRechazado(TextoNoAlmacenable(texto.rotulo))};
    const std::optional<AnchosTabla> anchos = AnchosDeColumnas(conexion, tabla);
    if (!anchos) {
        // A query that succeeds clears the connection's error, so an empty listing arrives without
        // one and needs its own message.
        ErrorBd error = conexion.UltimoError();
        if (!error.Hay())
            error.Mensaje = u"No se pudieron leer los anchos de la tabla "_s + tabla + u'.';
        return RechazoDeTexto{QString(), error};
    }
    for (const TextoDeCampo& texto : textos) {
        // A column absent from the map gets the default limits of -1, so its length is not
        // checked.
        const QString noCabe =
            TextoQueNoCabe(texto.rotulo, texto.valor, anchos->value(texto.columna.toLower()));
        if (!noCabe.isEmpty())
            return RechazoDeTexto{texto.columna, ErrorBd::ValorRechazado(noCabe)};
    }
    return std::nullopt;
}

} // namespace

std::optional<RechazoDeTexto> RevisarTextos(Conexion& conexion, const QString& tabla,
                                            const QList<TextoDeCampo>& textos)
{
    // Outside a unit of work Condenar does nothing, and inside one the first cause stays.
    std::optional<RechazoDeTexto> rechazo = PrimeroQueNoCabe(conexion, tabla, textos);
    // A unit of work this write joins ends with the refusal as its cause.
    if (rechazo)
        conexion.Condenar(rechazo->error);
    return rechazo;
}

std::optional<ResultadoTransaccion> EscrituraRechazada(Conexion& conexion, const QString& tabla,
                                                       const QList<TextoDeCampo>& textos,
                                                       QString& columna)
{
    // Cleared first so that no column from an earlier refusal remains.
    columna.clear();
    const std::optional<RechazoDeTexto> rechazo = RevisarTextos(conexion, tabla, textos);
    if (!rechazo)
        return std::nullopt;
    columna = rechazo->columna;
    ResultadoTransaccion resultado;
    resultado.error = rechazo->error;
    return resultado;
}
