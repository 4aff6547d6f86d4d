#include "core/servicios/GenerarCamposSet.h"

#include "core/db/ConjuntoDatos.h"

using namespace Qt::StringLiterals;

namespace {

// ODBC's type codes (sql.h stays inside the database layer).
constexpr int sqlChar = 1;
constexpr int sqlVarchar = 12;
constexpr int sqlLongVarchar = -1;
constexpr int sqlWChar = -8;
constexpr int sqlWVarchar = -9;
constexpr int sqlWLongVarchar = -10;
constexpr int sqlFecha = 9;
constexpr int sqlTipoFecha = 91;
constexpr int sqlFechaHora = 11;
constexpr int sqlTipoFechaHora = 93;

constexpr qulonglong largoSinTamano = 500;

bool EsTextoVariable(int tipo)
{
    return tipo == sqlVarchar || tipo == sqlWVarchar;
}

bool EsTexto(int tipo)
{
    return EsTextoVariable(tipo) || tipo == sqlLongVarchar || tipo == sqlWLongVarchar;
}

QString Asignacion(const QString& columna)
{
    // The name comes from the server, not from a user; doubled backticks keep it one name.
    return u'`' + QString(columna).replace(u'`', u"``"_s) + u"`=?"_s;
}

QVariant ValorCopiado(const QVariant& valor, const Columna& de, const Columna& a)
{
    // A value that does not convert gives nothing, and its column is left out.
    if (de.tipoSql == sqlTipoFecha || de.tipoSql == sqlFecha) {
        const QDate fecha = valor.toDate();
        return fecha.isValid() ? QVariant(fecha.toString(u"yyyy-MM-dd"_s)) : QVariant();
    }
    if (de.tipoSql == sqlTipoFechaHora || de.tipoSql == sqlFechaHora) {
        const QDateTime fecha = valor.toDateTime();
        return fecha.isValid() ? QVariant(fecha.toString(u"yyyy-MM-dd HH:mm:ss"_s)) : QVariant();
    }
    if (EsTextoVariable(de.tipoSql)) {
        if (!EsTexto(a.tipoSql))
            return u"0"_s;
        const qulonglong largo = a.tamano > 0 ? a.tamano : largoSinTamano;
        return valor.toString().left(qsizetype(qMin<qulonglong>(largo, 0x7fffffff)));
    }
    // Bytes stay bytes: written as text they would not come back.
    if (valor.typeId() == QMetaType::QByteArray)
        return valor;
    return valor.toString();
}

} // namespace

CamposSet GenerarCamposSet(const ConjuntoDatos& origen, qsizetype posicionOrigen,
                           const ConjuntoDatos& destino, qsizetype posicionDestino)
{
    CamposSet campos;
    // `destino` gives only its columns: it may well have no rows.
    Q_UNUSED(posicionDestino);
    if (origen.NumeroRegistros() == 0 || posicionOrigen < 1
        || posicionOrigen > origen.Filas().size())
        return campos;
    const QVariantList& fila = origen.Filas()[posicionOrigen - 1];

    QStringList asignaciones;
    for (const Columna& a : destino.Columnas()) {
        int indice = -1;
        for (int i = 0; i < origen.Columnas().size(); ++i)
            if (origen.Columnas()[i].nombre == a.nombre) {
                indice = i;
                break;
            }
        if (indice < 0 || indice >= fila.size() || fila[indice].isNull())
            continue;
        const QVariant valor = ValorCopiado(fila[indice], origen.Columnas()[indice], a);
        if (valor.isNull())
            continue;
        asignaciones.append(Asignacion(a.nombre));
        campos.valores.append(valor);
    }
    campos.lista = asignaciones.join(u',');
    return campos;
}
