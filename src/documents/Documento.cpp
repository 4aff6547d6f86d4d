/*
 * Derives from a document's stored fields what other code asks of it: its type entry, its tables,
 * its party code and its tax options. Nothing is cached, so a changed field shows in the next
 * call.
 */
#include "documents/Documento.h"

#include "documents/TiposDocumento.h"

using namespace Qt::StringLiterals;

// Inside the struct the plain name TipoDocumento is the string member, so the type needs the
// leading `::`.
const ::TipoDocumento* Documento::Tipo() const
{
    return BuscarTipoDocumento(TipoDocumento);
}

QString Documento::Tabla() const
{
    return TablaDocumentoDe(TipoDocumento);
}

QString Documento::TablaEmpresa() const
{
    // A key of no type is of neither group; its window lists suppliers.
    const ::TipoDocumento* clase = Tipo();
    return clase ? clase->TablaEmpresa() : u"proveedor"_s;
}

QString Documento::NoCliente() const
{
    return encabezado.CodigoEmpresa.isEmpty() ? encabezado.codigoEscrito : encabezado.CodigoEmpresa;
}

QString Documento::ConjuntoPropio() const
{
    // Turns the "0" marker into an empty text, which Impuestos() hands on as "no set".
    return FolioTabla == u"0"_s ? QString() : FolioTabla;
}

OpcionesImpuestos Documento::Impuestos() const
{
    OpcionesImpuestos opciones;
    opciones.OptDesglose = encabezado.desglose;
    opciones.AplicarDescuento = encabezado.aplicarDescuento;
    opciones.DescuentoEnDinero = encabezado.descuentoEnDinero;
    opciones.RegIeps = encabezado.RegIepsEmpresa;
    opciones.NivelPrecio = encabezado.nivelPrecio;
    opciones.FolioTabla = ConjuntoPropio();
    opciones.DocumentoGuardado = !Nuevo();
    return opciones;
}
