/*
 * Fills, clears and reads back the customer window and gives its base class, FrmPartes, the
 * customer-specific steps through overrides. A record travels from Clientes into a DatosCliente,
 * from there into the boxes through MostrarCliente, and back through LeerCampos when it is
 * inserted or modified, with the picture carried alongside by FotosCliente. Two members tie the
 * steps together: m_pactualizar holds the code the shown record was loaded under, and m_click is 1
 * while the code itself writes into boxes. The controls must be built before anything is cleared,
 * filled or read, because the methods use the pointers unchecked.
 */
#include "catalogs/FrmClientes.h"

#include <cmath>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "catalogs/PermisoCatalogo.h"
#include "catalogs/RanurasImagen.h"
#include "core/Dialogos.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"
#include "core/permisos/VerificarPermiso.h"
#include "core/ventanas/RegistroVentanas.h"

using namespace Qt::StringLiterals;

namespace {

using enum FrmClientes::IndiceDato;

constexpr int aceptado = 1;

const QString textoNombreExiste =
    u"El Nombre del cliente parece estar en la lista, verifica que no exista."_s;

// Builds the texts, table and column names, permission group and searches that turn the general
// FrmPartes into the customer window. It is a free function because its result is needed as an
// argument of the base constructor, before any member of FrmClientes exists.
DisenoPartes DisenoClientes()
{
    DisenoPartes d;
    d.tabla = u"cliente"_s;
    d.columnaCodigo = u"Codigo_cliente"_s;
    d.columnaNombre = u"Nombre_cliente"_s;
    d.textoEdicion = u"Modificando el Cliente : "_s;
    d.textoCuenta = u"Clientes: "_s;
    d.sinCodigo = u"No especificaste un Código para el Cliente, debes indicarlo"_s;
    d.sinNombre = u"No especificaste un Nombre para el Cliente, debes indicarlo"_s;
    d.noElegido = u"No has elegido un Cliente para modificar"_s;
    d.noExiste = u"El Cliente no se puede eliminar porque no existe"_s;
    d.confirmar = u"Se agregará un Cliente nuevo"_s;
    d.iconoConfirmar = Icono::Pregunta;
    d.eliminar = u"Seguro deseas eliminar este Cliente"_s;
    d.cancelarEdicion =
        u"No se guardaran los cambios que realizaste al Cliente, ¿deseas continuar?"_s;
    d.cancelarNuevo = u"No has guardado cambios del Cliente nuevo, ¿deseas continuar?"_s;
    d.iconoFalta = Icono::Advertencia;
    d.seleccionar = true;
    d.permisos = &clsPermisosUsuario::Cliente;
    d.prefijoPermiso = u"Cliente"_s;
    d.dialogoBusqueda = u"FrmBuscaCliente"_s;
    d.modoDialogo = FrmClientes::ModoDialogo;
    d.busquedas = {{codigo, nombre, d.columnaCodigo},
                   {nombre, calle, d.columnaNombre},
                   {ciudad, estado, u"Ciudad"_s, true, true}};
    return d;
}

// Separates the numeric boxes shown as amounts from the rest. Of the seven in Numericos(), four
// are amounts, `cp` has its own treatment, and `aumento` and `ventas` are shown as percentages.
bool EsImporte(int indice)
{
    return indice == credito || indice == ejercido || indice == record || indice == puntos;
}

} // namespace

FrmClientes::FrmClientes(Conexion& conexion, QWidget* parent)
    : FrmPartes(conexion, DisenoClientes(), parent)
    , m_clientes(conexion)
    , m_fotos(conexion)
{
    setObjectName(u"FrmClientes"_s);
    setWindowTitle(u"Catálago de Clientes"_s);
    // The steps that depend on this class run here and not in the base constructor, where virtual
    // calls would not yet reach FrmClientes and the controls would still be null.
    ConstruirControles();
    LimitarCajas();
    // Form_Load
    Borrar_datos();
    LlenarCombos(rutas);
    LlenarCombos(vendedores);
    LlenarCombos(condiciones);
    LlenarGrid(ConsultaInicial());
}

FrmClientes::~FrmClientes() = default;

void FrmClientes::OlvidarEdiciones()
{
    // Replaces the whole set of marks with a default one. GuardarCampos hands these marks to
    // Clientes::Modificar, so they have to start afresh each time the boxes are cleared or another
    // record is shown.
    m_editadas = EstadisticasCliente{};
}

void FrmClientes::Borrar_datos()
{
    m_click = 1;
    // An empty code means that no stored record is behind the boxes.
    m_pactualizar.clear();
    for (int i = 0; i <= puntos; ++i)
        Dato[i]->clear();
    Dato[numero]->setText(u"0"_s);
    Dato[cp]->setText(u"0"_s);
    for (int i : {credito, ejercido, record, puntos})
        Dato[i]->setText(TextoImporte(0));
    Fecha->setDate(QDate::currentDate());
    for (QComboBox* lista : {CmbRuta, CmbVendedor, CmbCondPago, CmbStatus}) {
        // Blocking the signals keeps this reset from looking like a choice made by the user.
        const QSignalBlocker bloqueo(lista);
        lista->setCurrentIndex(-1);
    }
    // The index goes first: setting it to -1 also empties the edit text of an editable combo box,
    // so the default text would be lost in the opposite order.
    CmbFormaPago->setCurrentIndex(-1);
    CmbFormaPago->setEditText(u"Efectivo"_s);
    TxtNoCuenta->clear();
    Imagenes->Borrar();
    OlvidarEdiciones();
    m_click = 0;
}

void FrmClientes::LlenarCombos(int lista)
{
    struct Relleno
    {
        QComboBox* caja;
        QString sql;
        QString crear;
    };
    // Any value other than `rutas` or `vendedores` selects the payment conditions. Routes are
    // listed by name and the other two by code, and that listed text is what LeerCampos stores in
    // the customer.
    const Relleno relleno = lista == rutas
        ? Relleno{CmbRuta, u"SELECT Nombre_ruta FROM ruta"_s, CrearRuta}
        : lista == vendedores
        ? Relleno{CmbVendedor, u"SELECT Codigo_vendedor FROM vendedor"_s, CrearVendedor}
        : Relleno{CmbCondPago, u"SELECT Codigo_cond FROM CondPago"_s, CrearCondicion};
    EdicionCatalogo::LlenarLista(*relleno.caja, relleno.sql, relleno.crear);
}

QStringList FrmClientes::ValoresGrid(const DatosCliente& d) const
{
    // Same seven columns, in the same order, as CeldasListado; a change in one needs the same
    // change in the other. The number comes from its box, not from the record: calle "Hidalgo"
    // with numero "12" gives "Hidalgo # 12".
    return {d.Codigo_cliente,
            d.Nombre_cliente,
            d.Calle + u" # "_s + Dato[numero]->text(),
            d.Telefono,
            d.Ciudad,
            d.Vendedor,
            d.Rfc};
}

void FrmClientes::MostrarCliente(const DatosCliente& d, const std::optional<QByteArray>& imagen)
{
    m_click = 1;
    // Remembers the code as it was loaded, so that a later save still finds the row after the user
    // has typed a different code in the box.
    m_pactualizar = d.Codigo_cliente;
    Dato[codigo]->setText(d.Codigo_cliente);
    Dato[nombre]->setText(d.Nombre_cliente);
    Dato[calle]->setText(d.Calle);
    Dato[cp]->setText(d.Cp);
    Dato[ciudad]->setText(d.Ciudad);
    Dato[estado]->setText(d.Estado);
    Dato[telefono]->setText(d.Telefono);
    Dato[rfc]->setText(d.Rfc);
    Dato[observaciones]->setText(d.Observaciones);
    Dato[entreCalles]->setText(d.EntreCalles);
    Dato[colonia]->setText(d.Colonia);
    Dato[delegacion]->setText(d.Delegacion);
    Dato[regIeps]->setText(d.RegIeps);
    Dato[correo]->setText(d.Email);
    const auto elegir = [](QComboBox* lista, const QString& valor, const QString& crear) {
        const QSignalBlocker bloqueo(lista);
        // A value that is no longer in the list gives -1; itemText(-1) is an empty string, which
        // differs from the creation text, so the combo box is left with nothing chosen.
        const int entrada = lista->findText(valor, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // The creation entry is nothing a customer can hold.
        lista->setCurrentIndex(lista->itemText(entrada) == crear ? -1 : entrada);
    };
    elegir(CmbRuta, d.Ruta, CrearRuta);
    elegir(CmbVendedor, d.Vendedor, CrearVendedor);
    elegir(CmbCondPago, d.CondPago, CrearCondicion);
    {
        const QSignalBlocker bloqueo(CmbStatus);
        // The stored number is used directly as the list position. With three entries, 0 to 2
        // select one, while 3 or -1 leaves the box without a choice.
        CmbStatus->setCurrentIndex(
            d.Actividad >= 0 && d.Actividad < CmbStatus->count() ? d.Actividad : -1);
    }
    CmbFormaPago->setCurrentIndex(-1);
    CmbFormaPago->setEditText(d.FormaPago);
    TxtNoCuenta->setText(d.NumeroCuenta);
    Dato[credito]->setText(TextoImporte(d.Credito));
    Dato[ejercido]->setText(TextoImporte(d.Ejercido));
    Dato[record]->setText(TextoImporte(d.Record));
    Dato[puntos]->setText(TextoImporte(d.Puntos));
    Dato[aumento]->setText(TextoPorcentaje(d.Aumento));
    Dato[ventas]->setText(TextoPorcentaje(d.Ventas));
    // An unreadable date shows today; it is written back only when the user changes it.
    Fecha->setDate(d.Ult_compra.isValid() ? d.Ult_compra : QDate::currentDate());
    MostrarFotoCliente(*Imagenes, imagen);
    // Comes after all the boxes are filled, so no mark left by the filling survives into the next
    // save.
    OlvidarEdiciones();
    m_click = 0;
}

void FrmClientes::CrearEntrada(int lista, int indice)
{
    QComboBox* caja = lista == rutas ? CmbRuta : lista == vendedores ? CmbVendedor : CmbCondPago;
    const QString crear = lista == rutas ? CrearRuta
        : lista == vendedores            ? CrearVendedor
                                         : CrearCondicion;
    const QString dialogo = lista == rutas ? u"FrmRutas"_s
        : lista == vendedores              ? u"FrmVendedores"_s
                                           : u"FrmCondPago"_s;
    // The callback refills the same list, so that an entry created in the dialog can appear in it.
    AbrirCreacion(*caja, indice, crear, dialogo, [this, lista] { LlenarCombos(lista); });
}

void FrmClientes::CmdCapturaHuella_Click()
{
    if (!VerificarPermiso(
            PermisoCatalogo(&clsPermisosUsuario::Cliente, &clsPermisosDocumentos::Modificar),
            u"ClienteModificar"_s))
        return;
    // Both parameters are set before the window is opened by name, since Abrir is given nothing
    // but that name.
    modModulo::ParametroDialogo1 = m_pactualizar;
    modModulo::ParametroDialogo2 = u"cliente"_s;
    RegistroVentanas::Abrir(u"FrmCapturaHuella"_s);
}

// Checks a numeric box when it is left and rewrites it in its display form. Returns nothing when
// the box is accepted or is not numeric, otherwise the refusal with the box's index; the refused
// text stays as typed.
std::optional<Rechazo> FrmClientes::Dato_LostFocus(int indice)
{
    m_edicion.SalirDeCampo(indice);
    if (!Numericos().contains(indice))
        return std::nullopt;
    const QString texto = Dato[indice]->text().trimmed();
    // An empty box counts as zero: leaving `credito` blank shows TextoImporte(0). Text that cannot
    // be read, or that reads as infinite or NaN, is refused below.
    const std::optional<double> valor = texto.isEmpty() ? 0.0 : LeerNumero(texto);
    if (!valor || !std::isfinite(*valor)) {
        m_edicion.Rechazar(indice);
        return Rechazo{TextoCampoNumerico, indice};
    }
    m_click = 1;
    // `cp` is checked as a number but formatted from its text, not from the double.
    if (indice == cp)
        Dato[indice]->setText(CpDeCampo(texto.isEmpty() ? u"0"_s : texto));
    else if (EsImporte(indice))
        Dato[indice]->setText(TextoImporte(*valor));
    else
        Dato[indice]->setText(TextoPorcentaje(*valor));
    m_click = 0;
    return std::nullopt;
}

DatosCliente FrmClientes::LeerCampos() const
{
    // Gives an empty string both when nothing is chosen and when the creation entry is current, so
    // that entry's caption never reaches the table.
    const auto elegido = [](const QComboBox* lista, const QString& crear) {
        return lista->currentIndex() >= 0 && lista->currentText() != crear ? lista->currentText()
                                                                           : QString();
    };
    DatosCliente d;
    d.Codigo_cliente = Dato[codigo]->text();
    d.Nombre_cliente = Dato[nombre]->text();
    d.Calle = Dato[calle]->text();
    d.Cp = CpDeCampo(Dato[cp]->text());
    d.Ciudad = Dato[ciudad]->text();
    d.Estado = Dato[estado]->text();
    d.Vendedor = elegido(CmbVendedor, CrearVendedor);
    d.Ruta = elegido(CmbRuta, CrearRuta);
    d.Record = NumeroDeCampo(Dato[record]->text());
    d.Rfc = Dato[rfc]->text();
    d.Telefono = Dato[telefono]->text();
    d.Ult_compra = Fecha->date();
    d.Ejercido = NumeroDeCampo(Dato[ejercido]->text());
    d.Credito = NumeroDeCampo(Dato[credito]->text());
    d.CondPago = elegido(CmbCondPago, CrearCondicion);
    d.Actividad = CmbStatus->currentIndex();
    d.Observaciones = Dato[observaciones]->text();
    d.Delegacion = Dato[delegacion]->text();
    d.Colonia = Dato[colonia]->text();
    d.EntreCalles = Dato[entreCalles]->text();
    d.RegIeps = Dato[regIeps]->text();
    d.Email = Dato[correo]->text();
    d.Puntos = NumeroDeCampo(Dato[puntos]->text());
    d.Aumento = NumeroDeCampo(Dato[aumento]->text());
    d.Ventas = NumeroDeCampo(Dato[ventas]->text());
    // Read as text without looking at the index, because MostrarCliente and Borrar_datos set this
    // box by edit text with the index at -1.
    d.FormaPago = CmbFormaPago->currentText();
    d.NumeroCuenta = TxtNoCuenta->text();
    return d;
}

void FrmClientes::Registro()
{
    if (!VerificarPermiso(
            PermisoCatalogo(&clsPermisosUsuario::Cliente, &clsPermisosDocumentos::Crear),
            u"ClienteCrear"_s))
        return;
    // The mode is set before the dialog opens, and MostrarElegido runs only once Abrir has
    // returned.
    modModulo::EstadoDialogo = ModoDialogo;
    RegistroVentanas::Abrir(u"FrmAltaCliente"_s);
    modModulo::OmitirComando = false;
    MostrarElegido();
}

QLineEdit* FrmClientes::Campo(int indice) const
{
    // Valid indexes are 0 to 21; anything else yields null, which callers must be ready for.
    return indice >= 0 && indice < int(Dato.size()) ? Dato[indice] : nullptr;
}

QList<int> FrmClientes::Numericos() const
{
    return {cp, credito, ejercido, record, puntos, aumento, ventas};
}

std::optional<bool> FrmClientes::ExisteCodigo(const QString& clave)
{
    return m_clientes.ExisteCodigo(clave);
}

bool FrmClientes::AltaAdmitida()
{
    const std::optional<bool> parecido = m_clientes.NombreContenido(Dato[nombre]->text());
    // An empty optional is a lookup that gave no answer and stops the creation without a message
    // from here. Only a definite "not found" lets it go on.
    if (!parecido)
        return false;
    if (*parecido) {
        Avisar(textoNombreExiste, nombre);
        return false;
    }
    return true;
}

std::optional<bool> FrmClientes::CargarCodigo(const QString& clave, bool mostrar)
{
    // The outer optional is empty when the reading failed, the inner one when no customer has that
    // code. The caller gets nothing, false or true accordingly, and with `mostrar` false the boxes
    // stay untouched.
    const std::optional<std::optional<FichaCliente>> leido = m_clientes.CargarFicha(clave);
    if (!leido)
        return std::nullopt;
    if (*leido && mostrar)
        MostrarCliente((*leido)->datos, (*leido)->imagen);
    return leido->has_value();
}

void FrmClientes::MostrarFila(const ConjuntoDatos& filas)
{
    // The fields come from the row already in hand, so only the picture needs another read.
    const DatosCliente datos = Clientes::Leer(filas);
    // A listing carries no picture: it is read by the code.
    MostrarCliente(datos, m_fotos.Leer(datos.Codigo_cliente));
}

QStringList FrmClientes::CeldasListado(const EdicionCatalogo::TextoColumna& texto) const
{
    // By position: the columns of `cliente` in table order.
    return {texto(0), texto(1), texto(2), texto(10), texto(4), texto(6), texto(9)};
}

ResultadoTransaccion FrmClientes::InsertarCampos(QStringList& fila)
{
    const DatosCliente datos = LeerCampos();
    fila = ValoresGrid(datos);
    // The JPEG is made before anything is written; a failed conversion has said so.
    const std::optional<QByteArray> foto = BytesFotoCliente(*Imagenes, true);
    return EjecutarEnTransaccion(m_conexion, [&] {
        // The picture is written only if the customer was inserted, as && stops at the first
        // false, and both run inside one transaction.
        return bool(m_clientes.Insertar(datos))
            && GuardarFotoCliente(m_fotos, datos.Codigo_cliente, foto);
    });
}

ResultadoTransaccion FrmClientes::GuardarCampos(const QString& nuevoCodigo, QStringList& fila)
{
    const DatosCliente datos = LeerCampos();
    fila = ValoresGrid(datos);
    const std::optional<QByteArray> foto = BytesFotoCliente(*Imagenes, false);
    return EjecutarEnTransaccion(m_conexion, [&] {
        // Two codes are at work when the customer is renamed. Going from "A1" to "A2", the row is
        // looked up by "A1" in m_pactualizar, while the picture is stored under "A2" in
        // nuevoCodigo.
        return bool(m_clientes.Modificar(datos, m_pactualizar, m_editadas))
            && GuardarFotoCliente(m_fotos, nuevoCodigo, foto);
    });
}

ResultadoTransaccion FrmClientes::EliminarCodigo(const QString& clave)
{
    return m_clientes.Eliminar(clave);
}

bool FrmClientes::NoExistia() const
{
    return m_clientes.NoExistia();
}

QString FrmClientes::ColumnaRechazada() const
{
    return m_clientes.ColumnaRechazada();
}

QList<CajaDeColumna> FrmClientes::CajasDeTexto() const
{
    // Pairs controls with the columns they feed, for values kept as text. `Cp` belongs here
    // although its box is numeric, because DatosCliente holds it as text; amounts, percentages,
    // the date and the status are left out.
    return {{Dato[codigo], u"Codigo_cliente"_s},
            {Dato[nombre], u"Nombre_cliente"_s},
            {Dato[calle], u"Calle"_s},
            {Dato[cp], u"Cp"_s},
            {Dato[ciudad], u"Ciudad"_s},
            {Dato[estado], u"Estado"_s},
            {CmbVendedor, u"Vendedor"_s},
            {CmbRuta, u"Ruta"_s},
            {Dato[rfc], u"Rfc"_s},
            {Dato[telefono], u"Telefono"_s},
            {CmbCondPago, u"CondPago"_s},
            {Dato[observaciones], u"Observaciones"_s},
            {Dato[delegacion], u"Delegacion"_s},
            {Dato[colonia], u"Colonia"_s},
            {Dato[entreCalles], u"EntreCalles"_s},
            {Dato[regIeps], u"RegIeps"_s},
            {Dato[correo], u"Email"_s},
            {CmbFormaPago, u"FormaPago"_s},
            {TxtNoCuenta, u"NumeroCuenta"_s}};
}
