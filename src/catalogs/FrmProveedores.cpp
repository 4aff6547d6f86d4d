/*
 * Edits suppliers on top of FrmPartes, which receives the texts, permission and search settings as
 * a design and calls the overrides below to read, show and write one record. Boxes and record are
 * joined by two opposite methods, MostrarProveedor and LeerCampos, while m_pactualizar remembers
 * the code of the supplier on screen so that a changed code still finds its row. Boxes are
 * addressed by position in Dato, and the field numbers, labels, lengths and rules all rely on that
 * numbering. Numeric boxes are checked and rewritten when left, before their text is read into a
 * record.
 */
#include "catalogs/FrmProveedores.h"

#include <cmath>
#include <limits>

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "catalogs/PermisoCatalogo.h"
#include "core/Dialogos.h"
#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"
#include "core/permisos/VerificarPermiso.h"
#include "core/ventanas/EnlaceCampos.h"
#include "core/ventanas/RegistroVentanas.h"
#include "core/ventanas/Twips.h"

using namespace Qt::StringLiterals;

namespace {

// Positions in Dato and Etiqueta, and the indices given to m_enlace and returned in a Rechazo. The
// label and length tables in ConstruirControles follow the same order, so a new field needs an
// entry in each table and larger arrays in the class.
enum Campo
{
    codigo = 0,
    nombre = 1,
    calle = 2,
    numero = 3,
    cp = 4,
    ciudad = 5,
    estado = 6,
    telefono = 7,
    fax = 8,
    rfc = 9,
    agente = 10,
    credito = 11,
    ejercido = 12,
    correo = 13,
};

constexpr int aceptado = 1;
constexpr int modoDialogo = 27;

// Borrar_datos, MostrarProveedor and Dato_LostFocus all write amounts through here, so a cleared,
// loaded or corrected box has the same decimals.
QString Importe(double valor)
{
    return FormatoNumero(valor, modModulo::DecMoneda);
}

// Collects what distinguishes suppliers from the other catalogs built on FrmPartes. It is a free
// function because the base class needs the result before any member of this form exists.
DisenoPartes DisenoProveedores()
{
    DisenoPartes d;
    d.tabla = u"proveedor"_s;
    d.columnaCodigo = u"Codigo_proveedor"_s;
    d.columnaNombre = u"Nombre_proveedor"_s;
    d.textoEdicion = u"Modificando el Proveedor : "_s;
    d.textoCuenta = u"Proveedores: "_s;
    d.sinCodigo = u"No especificaste un Código para el Proveedor, debes indicarlo"_s;
    d.sinNombre = u"No especificaste un Nombre para el Proveedor, debes indicarlo"_s;
    d.noElegido = u"No has elegido un Proveedor para modificar"_s;
    d.noExiste = u"El Proveedor no se puede eliminar porque no existe"_s;
    d.confirmar = u"Se agregará un Proveedor nuevo"_s;
    d.iconoConfirmar = Icono::Ninguno;
    d.porDefectoConfirmar = Respuesta::Si;
    d.eliminar = u"Seguro deseas eliminar este Proveedor"_s;
    d.cancelarEdicion =
        u"No se guardaran los cambios que realizaste al Proveedor, ¿deseas continuar?"_s;
    d.cancelarNuevo = u"No has guardado cambios del Proveedor nuevo, ¿deseas continuar?"_s;
    d.iconoFalta = Icono::Critico;
    d.seleccionar = false;
    // A pointer to member, not a permission value: it names which group of rights to look at and
    // holds no user's rights itself.
    d.permisos = &clsPermisosUsuario::Proveedor;
    d.prefijoPermiso = u"Proveedor"_s;
    d.dialogoBusqueda = u"FrmBuscaProveedor"_s;
    d.modoDialogo = modoDialogo;
    // Reuses columnaCodigo and columnaNombre, so both must be assigned before this line.
    d.busquedas = {{codigo, nombre, d.columnaCodigo},
                   {nombre, calle, d.columnaNombre},
                   {numero, cp, u"Calle_proveedor"_s, true},
                   {ciudad, estado, u"Ciudad_proveedor"_s, true, true}};
    return d;
}

} // namespace

FrmProveedores::FrmProveedores(Conexion& conexion, QWidget* parent)
    : FrmPartes(conexion, DisenoProveedores(), parent)
    , m_proveedores(conexion)
{
    setObjectName(u"FrmProveedores"_s);
    setWindowTitle(u"Catálago de Proveedores"_s);
    // The controls come first, since the calls below dereference them. They run in this body and
    // not in the base constructor because a virtual call made there would not reach the overrides
    // of this class.
    ConstruirControles();
    LimitarCajas();
    // Form_Load
    Borrar_datos();
    LlenarCombos(3);
    LlenarGrid(ConsultaInicial());
}

FrmProveedores::~FrmProveedores() = default;

void FrmProveedores::ConstruirControles()
{
    const auto twx = [this](double t) { return TwipsAPixelesX(*this, t); };
    const auto twy = [this](double t) { return TwipsAPixelesY(*this, t); };
    const QStringList titulos{u"Datos Generales del Proveedor"_s, u"Clasificación del Proveedor"_s,
                              u"Estadísticas del Proveedor"_s};
    // Left, top, width and height in twips, not pixels; QRect only carries the four numbers. At 15
    // twips a pixel the first width, 5655, becomes 377. The left frame ends at 1920 + 5655 = 7575,
    // before the right ones start at 7800, and the upper right one ends at 480 + 2295 = 2775,
    // above the lower one at 2880.
    const std::array<QRect, 3> lugares{QRect(1920, 480, 5655, 4455), QRect(7800, 480, 5775, 2295),
                                       QRect(7800, 2880, 5775, 2055)};
    std::array<QGridLayout*, 3> rejillas{};
    for (int i = 0; i < 3; ++i) {
        Marco[i] = new QGroupBox(titulos[i], this);
        Marco[i]->setObjectName(u"Frame%1"_s.arg(i + 1));
        Marco[i]->setStyleSheet(u"QGroupBox { color: #0000C0; }"_s);
        Marco[i]->setGeometry(twx(lugares[i].x()), twy(lugares[i].y()), twx(lugares[i].width()),
                              twy(lugares[i].height()));
        rejillas[i] = new QGridLayout(Marco[i]);
    }
    const QStringList etiquetas{
        u"Código:"_s,  u"Nombre:"_s,      u"Calle:"_s,        u"No. :"_s,      u"C. P. :"_s,
        u"Ciudad:"_s,  u"Estado. :"_s,    u"Telefono:"_s,     u"Fax . :"_s,    u"R. F. C. :"_s,
        u"Agente :"_s, u"Crédito :  $"_s, u"Ejercido :  $"_s, u"Correo E. :"_s};
    // One length for each field number; 0 sets no limit here. Position 4, the postal code, takes 5
    // characters, and the numeric boxes at 3, 11 and 12 are held by Dato_LostFocus instead.
    const std::array<int, 14> largos{6, 70, 70, 0, 5, 30, 20, 15, 15, 15, 40, 0, 0, 50};
    for (int i = 0; i < int(Dato.size()); ++i) {
        // Created without a parent: the frame whose layout receives the box below becomes its
        // owner. A box left out of every layout would neither appear nor be freed with the form.
        Dato[i] = new QLineEdit;
        Dato[i]->setObjectName(u"Dato%1"_s.arg(i));
        if (largos[i] > 0)
            Dato[i]->setMaxLength(largos[i]);
        Etiqueta[i] = new QLabel(etiquetas[i]);
        Etiqueta[i]->setObjectName(u"Etiqueta%1"_s.arg(i));
        Etiqueta[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_enlace->AgregarDato(i, Dato[i]);
    }
    Dato[credito]->setAlignment(Qt::AlignRight);
    Dato[ejercido]->setAlignment(Qt::AlignRight);

    // General data: one field a line, the postal code sharing its line with the e-mail.
    QGridLayout* general = rejillas[0];
    // The label uses the row and the box then advances it, so the four fields take rows 0 to 3,
    // the shared line row 4 and the remaining five rows 5 to 9.
    int fila = 0;
    for (int i : {codigo, nombre, calle, numero}) {
        general->addWidget(Etiqueta[i], fila, 0);
        general->addWidget(Dato[i], fila++, 1, 1, 3);
    }
    general->addWidget(Etiqueta[cp], fila, 0);
    general->addWidget(Dato[cp], fila, 1);
    general->addWidget(Etiqueta[correo], fila, 2);
    general->addWidget(Dato[correo], fila++, 3);
    for (int i : {ciudad, estado, telefono, fax, rfc}) {
        general->addWidget(Etiqueta[i], fila, 0);
        general->addWidget(Dato[i], fila++, 1, 1, 3);
    }

    CmbCondPago = new QComboBox;
    CmbCondPago->setObjectName(u"CmbCondPago"_s);
    CmbCondPago->setEditable(false);
    auto* etiquetaCond = new QLabel(u"Cond. Pago :"_s);
    etiquetaCond->setObjectName(u"Etiqueta2_2"_s);
    etiquetaCond->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rejillas[1]->addWidget(Etiqueta[agente], 0, 0);
    rejillas[1]->addWidget(Dato[agente], 0, 1);
    rejillas[1]->addWidget(etiquetaCond, 1, 0);
    rejillas[1]->addWidget(CmbCondPago, 1, 1);

    Fecha = new QDateEdit;
    Fecha->setObjectName(u"Fecha"_s);
    Fecha->setCalendarPopup(true);
    auto* etiquetaFecha = new QLabel(u"Fecha Ult. Compra:"_s);
    etiquetaFecha->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rejillas[2]->addWidget(Etiqueta[credito], 0, 0);
    rejillas[2]->addWidget(Dato[credito], 0, 1);
    rejillas[2]->addWidget(Etiqueta[ejercido], 1, 0);
    rejillas[2]->addWidget(Dato[ejercido], 1, 1);
    rejillas[2]->addWidget(etiquetaFecha, 2, 0);
    rejillas[2]->addWidget(Fecha, 2, 1);

    // The seven titles after the empty one follow the order of ValoresGrid and CeldasListado;
    // changing one means changing all three.
    CrearLista({QString(), u"Código"_s, u"Nombre"_s, u"Domicilio"_s, u"Teléfono"_s, u"Ciudad"_s,
                u"Agente"_s, u"R.F.C."_s});

    const std::array<QWidget*, 17> arreglo{
        Dato[codigo], Dato[nombre],  Dato[calle],    Dato[numero], Dato[cp],  Dato[correo],
        Dato[ciudad], Dato[estado],  Dato[telefono], Dato[fax],    Dato[rfc], Dato[agente],
        CmbCondPago,  Dato[credito], Dato[ejercido], Fecha,        Grid};
    const QList<QWidget*> cadena(arreglo.begin(), arreglo.end());
    Encadenar(cadena);
    // Qt builds the tab order from consecutive pairs, and both widgets must already be in the same
    // window, so this follows the layouts. The order repeats the screen, with the e-mail right
    // after the postal code.
    for (qsizetype i = 1; i < cadena.size(); ++i)
        setTabOrder(cadena[i - 1], cadena[i]);
    m_enlace->PonerRegla([this](int indice) { return Dato_LostFocus(indice); });

    // Fires on every index change, also one made by code; that is why the methods that set the
    // index block the signals first.
    connect(CmbCondPago, &QComboBox::currentIndexChanged, this, &FrmProveedores::CmbCondPago_Click);
}

void FrmProveedores::Borrar_datos()
{
    m_click = 1;
    // No supplier is loaded from here on, so there is no stored code for GuardarCampos to address.
    m_pactualizar.clear();
    for (QLineEdit* campo : Dato)
        campo->clear();
    // The numeric boxes start at zero instead of blank, in the form Dato_LostFocus would give
    // them.
    Dato[numero]->setText(u"0"_s);
    Dato[cp]->setText(u"0"_s);
    Dato[credito]->setText(Importe(0));
    Dato[ejercido]->setText(Importe(0));
    Fecha->setDate(QDate::currentDate());
    {
        // Without the block, clearing the choice would run CmbCondPago_Click as if the user had
        // picked something.
        const QSignalBlocker bloqueo(CmbCondPago);
        CmbCondPago->setCurrentIndex(-1);
    }
    m_click = 0;
}

void FrmProveedores::LlenarCombos(int lista)
{
    // 3 is the only list this form has; other numbers do nothing.
    if (lista == 3)
        EdicionCatalogo::LlenarLista(*CmbCondPago, u"SELECT Codigo_cond FROM CondPago"_s,
                                     EntradaCrear);
}

// The row as the list displays it, with street and number joined in one cell: "Hidalgo" and 12
// give "Hidalgo # 12". CeldasListado builds the same cells from a query row, so a saved row and a
// listed one look alike.
QStringList FrmProveedores::ValoresGrid(const DatosProveedor& d) const
{
    return {d.Codigo_proveedor,
            d.Nombre_proveedor,
            d.Calle_proveedor + u" # "_s + QString::number(d.Num_proveedor),
            d.Telefono_proveedor,
            d.Ciudad_proveedor,
            d.Agente_proveedor,
            d.Rfc_proveedor};
}

void FrmProveedores::MostrarProveedor(const DatosProveedor& d)
{
    m_click = 1;
    // Keeps the code as stored, apart from the box, which the user may edit before saving.
    m_pactualizar = d.Codigo_proveedor;
    Dato[codigo]->setText(d.Codigo_proveedor);
    Dato[nombre]->setText(d.Nombre_proveedor);
    Dato[calle]->setText(d.Calle_proveedor);
    Dato[numero]->setText(QString::number(d.Num_proveedor));
    Dato[cp]->setText(QString::number(d.Cp_proveedor));
    Dato[ciudad]->setText(d.Ciudad_proveedor);
    Dato[estado]->setText(d.Estado_proveedor);
    {
        const QSignalBlocker bloqueo(CmbCondPago);
        // A condition missing from the list gives -1, whose item text is empty, so the box ends
        // with nothing selected.
        const int entrada = CmbCondPago->findText(d.Cond_pago_proveedor, Qt::MatchExactly);
        // The creation entry is no condition a supplier can hold.
        CmbCondPago->setCurrentIndex(CmbCondPago->itemText(entrada) == EntradaCrear ? -1 : entrada);
    }
    Dato[fax]->setText(d.Fax_proveedor);
    Dato[rfc]->setText(d.Rfc_proveedor);
    Dato[telefono]->setText(d.Telefono_proveedor);
    Dato[agente]->setText(d.Agente_proveedor);
    if (d.Ult_compra_proveedor.isValid())
        Fecha->setDate(d.Ult_compra_proveedor);
    Dato[ejercido]->setText(Importe(d.Ejercido_proveedor));
    Dato[credito]->setText(Importe(d.Credito_proveedor));
    Dato[correo]->setText(d.Email);
    m_click = 0;
}

void FrmProveedores::CmbCondPago_Click(int indice)
{
    // The callback refills the list, so that a condition created in the dialog can appear in it.
    AbrirCreacion(*CmbCondPago, indice, EntradaCrear, u"FrmCondPago"_s,
                  [this] { LlenarCombos(3); });
}

std::optional<Rechazo> FrmProveedores::Dato_LostFocus(int indice)
{
    // Told about every field left, before the numeric filter below.
    m_edicion.SalirDeCampo(indice);
    if (indice != numero && indice != cp && indice != credito && indice != ejercido)
        return std::nullopt;
    const QString texto = Dato[indice]->text().trimmed();
    // A blank box counts as 0; text that is no number gives no value and is refused below.
    const std::optional<double> valor = texto.isEmpty() ? 0.0 : LeerNumero(texto);
    // The number and postal code columns hold 32-bit whole numbers.
    const bool entero = indice == numero || indice == cp;
    // 12.5 becomes 12 and 13.5 becomes 14. The range is tested on the double, before the
    // conversion to an integer: 3000000000 exceeds 2147483647 and is refused instead of wrapping.
    const double redondeado = valor ? std::nearbyint(*valor) : 0;
    if (!valor || !std::isfinite(*valor)
        || (entero
            && (redondeado < double(std::numeric_limits<qint32>::min())
                || redondeado > double(std::numeric_limits<qint32>::max())))) {
        m_edicion.Rechazar(indice);
        return Rechazo{TextoCampoNumerico, indice};
    }
    m_click = 1;
    // nearbyint rounds a half to the even neighbour.
    Dato[indice]->setText(entero ? QString::number(qint64(redondeado)) : Importe(*valor));
    m_click = 0;
    return std::nullopt;
}

DatosProveedor FrmProveedores::LeerCampos() const
{
    DatosProveedor d;
    d.Codigo_proveedor = Dato[codigo]->text();
    d.Nombre_proveedor = Dato[nombre]->text();
    d.Calle_proveedor = Dato[calle]->text();
    // Rounded the same way as on leaving the box, so the record matches the text shown. Unreadable
    // text counts as 0, because this method has no way to refuse.
    d.Num_proveedor = qlonglong(std::nearbyint(LeerNumero(Dato[numero]->text()).value_or(0)));
    d.Cp_proveedor = qlonglong(std::nearbyint(LeerNumero(Dato[cp]->text()).value_or(0)));
    d.Ciudad_proveedor = Dato[ciudad]->text();
    d.Estado_proveedor = Dato[estado]->text();
    d.Cond_pago_proveedor =
        CmbCondPago->currentIndex() >= 0 ? CmbCondPago->currentText() : QString();
    d.Fax_proveedor = Dato[fax]->text();
    d.Rfc_proveedor = Dato[rfc]->text();
    d.Telefono_proveedor = Dato[telefono]->text();
    d.Agente_proveedor = Dato[agente]->text();
    d.Ejercido_proveedor = LeerNumero(Dato[ejercido]->text()).value_or(0);
    d.Credito_proveedor = LeerNumero(Dato[credito]->text()).value_or(0);
    d.Ult_compra_proveedor = Fecha->date();
    d.Email = Dato[correo]->text();
    return d;
}

QLineEdit* FrmProveedores::Campo(int indice) const
{
    // An index outside the array gives null, which callers must expect.
    return indice >= 0 && indice < int(Dato.size()) ? Dato[indice] : nullptr;
}

QList<int> FrmProveedores::Numericos() const
{
    // The same four fields that Dato_LostFocus checks; both lists must change together.
    return {numero, cp, credito, ejercido};
}

std::optional<bool> FrmProveedores::ExisteCodigo(const QString& clave)
{
    return m_proveedores.ExisteCodigo(clave);
}

std::optional<bool> FrmProveedores::CargarCodigo(const QString& clave, bool mostrar)
{
    // Two levels of optional: the outer one empty means the query gave no answer, the inner one
    // empty means there is no such supplier. They become nullopt and false; a found supplier gives
    // true and reaches the boxes only when `mostrar` is set.
    const std::optional<std::optional<DatosProveedor>> leido = m_proveedores.Cargar(clave);
    if (!leido)
        return std::nullopt;
    if (*leido && mostrar)
        MostrarProveedor(**leido);
    return leido->has_value();
}

void FrmProveedores::MostrarFila(const ConjuntoDatos& filas)
{
    MostrarProveedor(Proveedores::Leer(filas));
}

QStringList FrmProveedores::CeldasListado(const EdicionCatalogo::TextoColumna& texto) const
{
    // By position: the columns of `proveedor` in table order.
    return {texto(0),  texto(1), texto(2) + u" # "_s + texto(3), texto(10), texto(5),
            texto(11), texto(9)};
}

ResultadoTransaccion FrmProveedores::InsertarCampos(QStringList& fila)
{
    // Read once, so the list row and the stored record cannot differ. The row is filled before the
    // outcome is known, so it is only valid when the result is a success.
    const DatosProveedor datos = LeerCampos();
    fila = ValoresGrid(datos);
    return m_proveedores.Insertar(datos);
}

ResultadoTransaccion FrmProveedores::GuardarCampos(const QString&, QStringList& fila)
{
    // The new code comes from its box through LeerCampos, hence the unnamed parameter;
    // m_pactualizar tells which row to change, even when the code itself was edited.
    const DatosProveedor datos = LeerCampos();
    fila = ValoresGrid(datos);
    return m_proveedores.Modificar(datos, m_pactualizar, EstadisticasProveedor{true, true});
}

ResultadoTransaccion FrmProveedores::EliminarCodigo(const QString& clave)
{
    return m_proveedores.Eliminar(clave);
}

bool FrmProveedores::NoExistia() const
{
    return m_proveedores.NoExistia();
}

QString FrmProveedores::ColumnaRechazada() const
{
    return m_proveedores.ColumnaRechazada();
}

QList<CajaDeColumna> FrmProveedores::CajasDeTexto() const
{
    // Only text columns belong here: the number and amount boxes are limited by value, not by
    // length.
    return {{Dato[codigo], u"Codigo_proveedor"_s},  {Dato[nombre], u"Nombre_proveedor"_s},
            {Dato[calle], u"Calle_proveedor"_s},    {Dato[ciudad], u"Ciudad_proveedor"_s},
            {Dato[estado], u"Estado_proveedor"_s},  {Dato[telefono], u"Telefono_proveedor"_s},
            {Dato[fax], u"Fax_proveedor"_s},        {Dato[rfc], u"Rfc_proveedor"_s},
            {Dato[agente], u"Agente_proveedor"_s},  {Dato[correo], u"Email"_s},
            {CmbCondPago, u"Cond_pago_proveedor"_s}};
}
