#include "documents/BusquedaDocumentos.h"

#include <cmath>

#include "core/CargarDatos.h"
#include "core/db/ListaColumnas.h"
#include "core/ventanas/CondicionFiltro.h"

using namespace Qt::StringLiterals;

namespace {

struct Importacion
{
    // Targets that share the entry. Places left over are null, and `ImportacionDe` skips them.
    const char16_t* tipos[3];
    // Begins with AND because the constructor appends it to the condition on cancelled documents.
    // When there is a second table, the same text filters both.
    QString condicion;
    QString segunda; // header table of the second part; empty for none
};

// What each import target may start from; cancelled documents never.
const Importacion importaciones[] = {
    {{u"cotizacion", u"pedido"},
     u"AND (Nombre_Documento='cotizacion' AND Estado_Documento='')"_s,
     {}},
    {{u"venta"},
     u"AND ((Nombre_Documento='cotizacion' AND Estado_Documento='') OR "
     "(Nombre_Documento='pedido' AND Estado_Documento=''))"_s,
     {}},
    {{u"factura"},
     u"AND ((Nombre_Documento='venta' AND Estado_Documento NOT LIKE 'Facturado%'))"_s,
     u"documentoventa"_s},
    {{u"Enviar"},
     u"AND (Nombre_Documento='venta' AND Observaciones_Documento NOT LIKE 'Enviado%')"_s,
     u"documentoventa"_s},
    {{u"salida", u"devolucion", u"credito"},
     u"AND Nombre_Documento='venta'"_s,
     u"documentoventa"_s},
    {{u"requisicion", u"fechaentrega"},
     u" AND (Nombre_Documento='requisicion' AND Estado_Documento='')"_s,
     {}},
    {{u"compra"},
     u"AND ((Nombre_Documento='requisicion' AND Estado_Documento='') OR "
     "(Nombre_Documento='fechaentrega' AND Estado_Documento=''))"_s,
     {}},
    {{u"entrada", u"rechazo"}, u"AND Nombre_Documento='compra'"_s, u"documentocompra"_s},
};

const Importacion* ImportacionDe(const QString& tipo)
{
    for (const Importacion& i : importaciones)
        for (const char16_t* t : i.tipos)
            if (t && tipo == QStringView(t))
                return &i;
    return nullptr;
}

// Sales and purchases have header tables of their own; the other types are read from `documento`.
QString TablaConsulta(const QString& tipo)
{
    if (tipo == u"venta"_s)
        return u"documentoventa"_s;
    if (tipo == u"compra"_s)
        return u"documentocompra"_s;
    return u"documento"_s;
}

QString TextoDato(const QString& clave, const QString& base)
{
    // A blank setting counts as missing. Other text is returned untouched, even if it is no column
    // list; that is checked where the statement is built.
    const std::optional<QString> valor = BuscarDato(clave);
    if (!valor || valor->trimmed().isEmpty())
        return base;
    return *valor;
}

} // namespace

const QString BusquedaDocumentos::camposDocumentosBase =
    u"DATE_FORMAT(Fecha_Documento,'%d/%m/%Y') AS Fecha,NombreCliente AS Nombre,"
    "Total_Documento AS Total"_s;
const QString BusquedaDocumentos::camposProductosBase =
    u"Codigo,Descripcion,Cantidad,Precio,Importe"_s;

QString BusquedaDocumentos::TextoCamposDocumentos()
{
    return TextoAjusteSinListaColumnas(u"CamposBusquedaDocumentos"_s, u"documentos"_s,
                                       u"la lista de documentos no se puede mostrar"_s);
}

QString BusquedaDocumentos::TextoCamposProductos()
{
    return TextoAjusteSinListaColumnas(u"CamposBusquedaProductos"_s, u"partidas"_s,
                                       u"las partidas del documento no se pueden mostrar"_s);
}

std::optional<int> BusquedaDocumentos::LeerFilas()
{
    const std::optional<QString> valor = BuscarDato(u"FilasBusquedaDocumentos"_s);
    if (!valor)
        return std::nullopt;
    bool ok = false;
    const double numero = valor->trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(numero))
        return std::nullopt;
    // Rounding comes before the range test: 2.5 gives 2, 3.5 gives 4, 32767.4 passes as 32767 and
    // 32767.5 becomes 32768 and is refused.
    const double redondo = std::nearbyint(numero); // a half to the even one
    // A 16-bit limit; a negative one is no limit the server takes.
    if (redondo < 0 || redondo > 32767)
        return std::nullopt;
    return int(redondo);
}

BusquedaDocumentos::Ajustes BusquedaDocumentos::LeerAjustes()
{
    Ajustes ajustes;
    // The 100 replaces a setting that is missing, unreadable or out of range. A stored 0 is valid
    // and stays, which makes the list statement end in LIMIT 0.
    ajustes.filas = LeerFilas().value_or(100);
    ajustes.camposDocumentos = TextoDato(u"CamposBusquedaDocumentos"_s, camposDocumentosBase);
    ajustes.camposProductos = TextoDato(u"CamposBusquedaProductos"_s, camposProductosBase);
    return ajustes;
}

BusquedaDocumentos::BusquedaDocumentos(bool consulta, const QString& tipo, const QString& campos)
    : m_consulta(consulta)
    , m_camposValidos(EsListaColumnas(campos))
    , m_tipo(tipo)
{
    // The fixed columns come first. `No_Documento` and `Control_Documento` must stay among them,
    // because the ORDER BY of a union can only name columns of its result.
    m_columnas = u"Control_Documento,Estado_Documento,No_Documento,"
                 "CONCAT(Nombre_Documento,'   ',Folio_Documento) AS Folio,"_s
        + campos;
    if (m_consulta) {
        m_tabla = TablaConsulta(tipo);
        m_condicion = u"Nombre_Documento=?"_s;
        if (tipo == u"credito"_s)
            m_condicion += u" AND Estado_Documento=''"_s;
        // A consult has a single part, so it needs no parentheses; `despues` is just the space
        // before ORDER BY. The type goes in as a bound value, while the table name comes from
        // `TablaConsulta`.
        m_documento.antes = u"SELECT '"_s + m_tabla + u"' AS Tabla_Documento,"_s + m_columnas
            + u" FROM "_s + m_tabla + u" WHERE "_s + m_condicion + u" GROUP BY No_Documento"_s;
        m_documento.despues = u" "_s;
        m_documento.valores = {tipo};
        return;
    }
    // For a target with no entry in the table this is the whole condition, so documents of every
    // type that are not cancelled are listed from `documento`.
    m_condicion = u"Estado_Documento<>'Cancelado' "_s;
    const Importacion* importacion = ImportacionDe(tipo);
    if (importacion)
        m_condicion += importacion->condicion;
    m_documento = ParteImportacion(u"documento"_s);
    if (importacion && !importacion->segunda.isEmpty())
        m_complementaria = ParteImportacion(importacion->segunda);
}

BusquedaDocumentos::Parte BusquedaDocumentos::ParteImportacion(const QString& tabla) const
{
    Parte parte;
    // The parentheses keep each SELECT whole, so that ORDER BY and LIMIT apply to the union and
    // not to its last part.
    parte.antes = u"(SELECT '"_s + tabla + u"' AS Tabla_Documento,"_s + m_columnas + u" FROM "_s
        + tabla + u" WHERE "_s + m_condicion + u" GROUP BY No_Documento"_s;
    parte.despues = u") "_s;
    return parte;
}

QString BusquedaDocumentos::Titulo() const
{
    return (m_consulta ? u"Listando documentos de: ''"_s : u"Importando un documento para: ''"_s)
        + m_tipo + u"''"_s;
}

SentenciaBusqueda BusquedaDocumentos::Lista(int filas) const
{
    SentenciaBusqueda s;
    if (!m_camposValidos)
        return s;
    const QString limite = u"LIMIT "_s + QString::number(filas);
    if (m_complementaria.Vacia()) {
        s.sql = m_documento.Texto() + u"ORDER BY No_Documento DESC "_s + limite;
        s.valores = m_documento.valores;
    } else {
        // UNION drops equal rows, but `Tabla_Documento` differs between the parts, so a document
        // of one table cannot swallow one of the other. The values follow the order of the parts
        // in the text.
        s.sql = m_complementaria.Texto() + u"UNION "_s + m_documento.Texto()
            + u"ORDER BY Control_Documento DESC "_s + limite;
        s.valores = m_complementaria.valores + m_documento.valores;
    }
    return s;
}

SentenciaBusqueda BusquedaDocumentos::Todos(const CondicionFiltro& filtro, int filas) const
{
    if (filtro.Vacia() || !m_camposValidos)
        return Lista(filas);
    SentenciaBusqueda s;
    // The clause goes right after GROUP BY, inside the part, and its values are added once for
    // each part: a filter with two values binds four over a union.
    const auto conFiltro = [&](const Parte& parte) {
        s.valores += parte.valores;
        s.valores += filtro.valores;
        return parte.antes + filtro.clausula + parte.despues;
    };
    if (m_complementaria.Vacia()) {
        s.sql = conFiltro(m_documento) + u"ORDER BY No_Documento DESC"_s;
    } else {
        // C++ does not fix which of the two calls runs first. The values come out the same either
        // way, because import parts have none of their own and both add the same filter values.
        // Giving a part its own values would make the order matter.
        s.sql = conFiltro(m_complementaria) + u"UNION "_s + conFiltro(m_documento)
            + u"ORDER BY Control_Documento DESC"_s;
    }
    return s;
}

SentenciaBusqueda BusquedaDocumentos::Lineas(const QString& camposProductos, const QString& folio)
{
    if (!EsListaColumnas(camposProductos))
        return {};
    // The comparison rebuilds the `Folio` column of the list, for example "venta   12", so the
    // three spaces must match those in `m_columnas`.
    return {u"SELECT "_s + camposProductos
                + u" FROM documentodescripcion WHERE CONCAT(Documento,'   ',Folio)=?"_s,
            {folio}};
}

int BusquedaDocumentos::EstadoAlSeleccionar() const
{
    // These two targets start from documents of their own type. "pedido" also starts from a
    // "cotizacion", but there the document is only a source, so it gives 0.
    return m_tipo == u"requisicion"_s || m_tipo == u"cotizacion"_s ? 1 : 0;
}

bool BusquedaDocumentos::ConListaDeNotas() const
{
    return !m_consulta && (m_tipo == u"factura"_s || m_tipo == u"Enviar"_s);
}
