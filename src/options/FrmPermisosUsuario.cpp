/*
 * Lets an operator edit one user's permissions through check boxes and lists. Two static tables
 * describe the controls, and Construir() matches them to the columns of
 * clsPermisosUsuario::TablaPermisos(), keeping one link per column in m_enlaces. Values travel
 * through m_registro: MostrarPermisos() reads a user's row into it, Mostrar() copies it to the
 * controls, and on accepting Recoger() copies the controls back before GuardarPermisos() writes
 * it. The links must exist before anything is shown, so the constructor builds first and loads
 * afterwards.
 */
#include "options/FrmPermisosUsuario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/Dialogos.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/modModulo.h"
#include "core/ventanas/VentanaDialogo.h"

using namespace Qt::StringLiterals;

namespace {

using Permisos = clsPermisosUsuario;

// The values double as tab positions: they index `rejillas` and select the opening tab, so their
// order must match `titulos` and `marcos` in Construir().
enum Pagina
{
    Generales,
    Ventas,
    Compras,
    Finanzas,
    Catalogos,
};

// A direct member: its control, caption and, for a list, its three options.
struct Directo
{
    // Must equal the column's `nombre` in TablaPermisos(), because Construir() finds the entry by
    // that text.
    const char16_t* columna;
    Pagina pagina;
    const char16_t* control;
    const char16_t* texto;
    QStringList opciones; // empty: a check box
};

// The position of an option is the value stored: "Avisar y Permitir" is 1. Reordering the texts
// would change the meaning of permissions already saved.
const QStringList tresEstados{u"No Permitir"_s, u"Avisar y Permitir"_s, u"Permitir"_s};

// Built once and kept for the life of the program, so the pointers to its elements that
// Construir() puts in its hash stay valid.
const std::vector<Directo>& Directos()
{
    static const std::vector<Directo> directos{
        {u"Configuraciones",
         Generales,
         u"ChkConfiguraciones",
         u"Permitir Cambiar las Configuraciones del Programa.",
         {}},
        {u"Costos", Generales, u"ChkCosto", u"Permitir ver el precio de Costo de un articulo", {}},
        {u"ModificarTablas",
         Generales,
         u"ChkModificarTablas",
         u"Permitir modificar datos directamente de las tablas",
         {}},
        {u"Existencias",
         Generales,
         u"CmbExistencias",
         u"Manejo de Existencias:",
         {u"Existencias"_s, u"Verificador"_s, u"Ambos"_s}},
        {u"Reportes",
         Generales,
         u"CmbReportes",
         u"Acceso a Reportes:",
         {u"Restringir"_s, u"Usuario"_s, u"Administrador"_s}},
        {u"ModificarPermisos", Generales, u"CmbConfiguraciones",
         u"Modificar Permisos en los Documentos:", tresEstados},
        {u"AdministrarFolios", Generales, u"CmbFolios", u"Modificar Folios de los Documentos:",
         tresEstados},
        {u"SaldoExcedente", Ventas, u"CmbExcedente", u"Si el Cliente Excede su limite de Crédito:",
         tresEstados},
        {u"NotaPendiente", Ventas, u"CmbPendiente", u"Si el Cliente tiene nota pendiente de pago:",
         tresEstados},
        {u"NotaVencida", Ventas, u"CmbVencida", u"Si el Cliente tiene nota vencida:", tresEstados},
        {u"DevolucionVencida", Ventas, u"CmbDevolucion",
         u"Si el Cliente trae una devolución fuera del tiempo permitido:", tresEstados},
        {u"RangoPrecios", Ventas, u"CmbRango",
         u"Si el precio de venta es menor al P2 o mayor al P5:", tresEstados},
        {u"CambiarPrecio",
         Ventas,
         u"ChkPrecioVenta",
         u"Permitir Cambiar los precios en una Venta.",
         {}},
        {u"ModificarDescuentos",
         Ventas,
         u"ChkDescuentosVenta",
         u"Permitir Cambiar los descuentos en una Venta.",
         {}},
    };
    return directos;
}

// A sub-record: its frame, the noun of its check boxes and its place on the page's grid.
struct Grupo
{
    // Identifies the group: Construir() compares this member pointer with the one in the
    // permission column.
    clsPermisosDocumentos Permisos::*registro;
    // The prefix of the group's column names. Only its length is used, to cut it off and leave the
    // flag for the caption.
    const char16_t* nombre;
    Pagina pagina;
    const char16_t* titulo;
    const char16_t* sustantivo;
    int fila;
    int columna;
};

// On the sales page the groups leave the third column free below the first row, which is where
// Construir() puts the lists and loose check boxes. A group placed there would overlap them.
const std::vector<Grupo>& Grupos()
{
    static const std::vector<Grupo> grupos{
        {&Permisos::Cotizacion, u"Cotizacion", Ventas, u"Permitir Cotizaciones", u"Cotización", 0,
         0},
        {&Permisos::Pedido, u"Pedido", Ventas, u"Permitir Pedidos", u"Pedido", 0, 1},
        {&Permisos::Venta, u"Venta", Ventas, u"Permitir Ventas", u"Venta", 0, 2},
        {&Permisos::Factura, u"Factura", Ventas, u"Permitir Facturas", u"Factura", 1, 0},
        {&Permisos::Salida, u"Salida", Ventas, u"Permitir Salidas de Almacén", u"Salida", 1, 1},
        {&Permisos::Devolucion, u"Devolucion", Ventas, u"Permitir Devoluciones", u"Devolucion", 2,
         0},
        {&Permisos::NotaCredito, u"NotaCredito", Ventas, u"Permitir Notas de Crédito",
         u"Nota Crédito", 2, 1},
        {&Permisos::Requisicion, u"Requisicion", Compras, u"Permitir Requisión de Compra",
         u"Requisición", 0, 0},
        {&Permisos::Entrega, u"Entrega", Compras, u"Permitir Confirmar Fecha Entrega",
         u"Fecha Entrega", 0, 1},
        {&Permisos::Compra, u"Compra", Compras, u"Permitir Compras", u"Compra", 0, 2},
        {&Permisos::Entrada, u"Entrada", Compras, u"Permitir Entradas de Almacén", u"Entrada", 1,
         0},
        {&Permisos::Rechazo, u"Rechazo", Compras, u"Permitir Rechazo de Mercancia", u"Rechazo", 1,
         1},
        {&Permisos::SaldoaFavor, u"SaldoaFavor", Compras, u"Permitir Saldo a Favor",
         u"Saldo a Favor", 1, 2},
        {&Permisos::Cobro, u"Cobro", Finanzas, u"Permitir Cobranza", u"Cobro", 0, 0},
        {&Permisos::Pago, u"Pago", Finanzas, u"Permitir Pagos", u"Pago", 0, 1},
        {&Permisos::CorteCaja, u"CorteCaja", Finanzas, u"Manejo de Cajas", u"Corte de Caja", 1, 0},
        {&Permisos::Producto, u"Producto", Catalogos, u"Acceso a Productos", u"Producto", 0, 0},
        {&Permisos::Cliente, u"Cliente", Catalogos, u"Acceso a Clientes", u"Cliente", 0, 1},
        {&Permisos::Proveedor, u"Proveedor", Catalogos, u"Acceso a Proveedores", u"Proveedor", 0,
         2},
        {&Permisos::Grupo, u"Grupo", Catalogos, u"Agrupar Productos", u"Grupo", 1, 0},
        {&Permisos::Condicion, u"Condicion", Catalogos, u"Condiciones de Pago", u"Condición", 1, 1},
    };
    return grupos;
}

// A check box the user can only clear or tick: grey comes from a stored 2 alone.
class CasillaPermiso : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

protected:
    // Replaces Qt's three-step cycle. A grey box becomes ticked at the first click, and later
    // clicks alternate between clear and ticked, so the stored 2 can only come back by loading it
    // again.
    void nextCheckState() override
    {
        setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        setTristate(false);
    }
};

} // namespace

// `ParametroDialogo1` must hold the login name before the window is made. The order matters: the
// controls are built, the names listed, and only then the permissions loaded into the controls.
FrmPermisosUsuario::FrmPermisosUsuario(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(u"Permisos de Usuario"_s);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ComoDialogo(this, parent);
    Construir();

    // If the query fails the list of names stays empty, but the window still opens and loads the
    // edited user.
    if (EjecutarConsulta(u"SELECT usuario FROM usuario"_s)) {
        for (ConjuntoDatos& rs = modModulo::RsConsulta; rs.Abierto() && !rs.Eof();
             rs.MoverSiguiente())
            CmbListaUsuarios->addItem(rs.Campo(0).toString());
    }
    modModulo::RsConsulta.Cerrar();
    const QString editado = modModulo::ParametroDialogo1;
    MostrarPermisos(editado);
    setWindowTitle(u"Modificando Permisos al usuario ''"_s + editado + u"''"_s);
    // Adding the first name to an empty box selects it, so the selection is cleared before the
    // edited user's name is put in as text. Neither call emits `activated`, so no permissions are
    // loaded a second time.
    CmbListaUsuarios->setCurrentIndex(-1);
    CmbListaUsuarios->setEditText(editado);
    TabConfiguraciones->setCurrentIndex(Generales);
}

// Walks the permission table once and makes one control per column, in table order. Meant to run
// once per window, since it appends to m_enlaces and sets the window's layout.
void FrmPermisosUsuario::Construir()
{
    TabConfiguraciones = new QTabWidget;
    TabConfiguraciones->setObjectName(u"TabConfiguraciones"_s);
    const QStringList titulos{u"Generales"_s, u"Ventas"_s, u"Compras"_s, u"Finanzas"_s,
                              u"Catalogos"_s};
    const QStringList marcos{u"FrmGenerales"_s, u"FrmVentas"_s, u"FrmCompras"_s, u"FrmFinanzas"_s,
                             u"FrmCatalogos"_s};
    QList<QWidget*> paginas;
    QList<QGridLayout*> rejillas;
    for (int i = 0; i < titulos.size(); ++i) {
        auto* pagina = new QWidget;
        pagina->setObjectName(marcos[i]);
        rejillas.append(new QGridLayout(pagina));
        paginas.append(pagina);
        TabConfiguraciones->addTab(pagina, titulos[i]);
    }
    // Generales: the check boxes above the lists; Ventas: lists and check boxes in the third
    // column, below the first row of groups.
    auto* generales = new QGridLayout;
    rejillas[Generales]->addLayout(generales, 0, 0);
    // The empty second row takes the spare height, which keeps the controls at the top of the
    // page.
    rejillas[Generales]->setRowStretch(1, 1);
    auto* ventas = new QGridLayout;
    rejillas[Ventas]->addLayout(ventas, 1, 2, 2, 1);

    QHash<QString, const Directo*> directos;
    for (const Directo& d : Directos())
        directos.insert(QString::fromUtf16(d.columna), &d);
    QHash<const Grupo*, QVBoxLayout*> marcosGrupo;
    int filaGenerales = 0;
    int filaVentas = 0;
    // Held back until the loop ends, so that on the sales page the check boxes come below all the
    // lists whatever the order of the table.
    QList<QCheckBox*> casillasVentas;

    for (const ColumnaPermiso& columna : clsPermisosUsuario::TablaPermisos()) {
        Enlace enlace{&columna, nullptr, nullptr};
        if (columna.directo) {
            // A name with no entry in Directos() gives null, which only the assertion of a debug
            // build catches. A new direct column therefore needs an entry there too.
            const Directo* d = directos.value(columna.nombre);
            Q_ASSERT(d);
            const QString texto = QString::fromUtf16(d->texto);
            // Direct columns have just two destinations: an entry with a page other than Generales
            // lands in the sales layout.
            QGridLayout* destino = d->pagina == Generales ? generales : ventas;
            // A reference, so that `fila++` below advances the counter of the page in use.
            int& fila = d->pagina == Generales ? filaGenerales : filaVentas;
            if (d->opciones.isEmpty()) {
                enlace.casilla = new CasillaPermiso(texto);
                enlace.casilla->setObjectName(QString::fromUtf16(d->control));
                if (d->pagina == Generales)
                    destino->addWidget(enlace.casilla, fila++, 0, 1, 2);
                else
                    casillasVentas.append(enlace.casilla);
            } else {
                enlace.lista = new QComboBox;
                enlace.lista->setObjectName(QString::fromUtf16(d->control));
                enlace.lista->addItems(d->opciones);
                destino->addWidget(new QLabel(texto), fila, 0);
                // The row advances only here, after the label, so both share one row.
                destino->addWidget(enlace.lista, fila++, 1);
            }
        } else {
            const Grupo* grupo = nullptr;
            for (const Grupo& g : Grupos())
                if (g.registro == columna.registro)
                    grupo = &g;
            Q_ASSERT(grupo);
            // A reference into the hash: the first column of a group finds null and creates the
            // frame, and the following ones reuse it. The keys are addresses in the static table
            // of Grupos(), so they do not change.
            QVBoxLayout*& marco = marcosGrupo[grupo];
            if (!marco) {
                auto* caja = new QGroupBox(QString::fromUtf16(grupo->titulo));
                marco = new QVBoxLayout(caja);
                rejillas[grupo->pagina]->addWidget(caja, grupo->fila, grupo->columna);
            }
            // What follows the group's name is the flag. For the group "Pedido" the first 6
            // characters are dropped, and the rest is put before the noun to form the caption.
            const QString bandera = columna.nombre.mid(QString::fromUtf16(grupo->nombre).size());
            enlace.casilla =
                new CasillaPermiso(bandera + u' ' + QString::fromUtf16(grupo->sustantivo));
            // Uses the full column name, which keeps boxes with the same flag in different groups
            // apart.
            enlace.casilla->setObjectName(u"Chk"_s + columna.nombre);
            marco->addWidget(enlace.casilla);
        }
        m_enlaces.push_back(enlace);
    }
    for (QCheckBox* casilla : casillasVentas)
        ventas->addWidget(casilla, filaVentas++, 0, 1, 2);

    // Only the selected page is enabled.
    auto habilitar = [this, paginas](int actual) {
        for (int i = 0; i < paginas.size(); ++i)
            paginas[i]->setEnabled(i == actual);
    };
    connect(TabConfiguraciones, &QTabWidget::currentChanged, this, habilitar);
    // The first tab became current while the pages were being added, before the connection
    // existed, so the initial state is set by hand.
    habilitar(TabConfiguraciones->currentIndex());

    CmbListaUsuarios = new QComboBox;
    CmbListaUsuarios->setObjectName(u"CmbListaUsuarios"_s);
    CmbListaUsuarios->setEditable(true);
    // Text typed and confirmed with Enter does not become a new entry in the list of users.
    CmbListaUsuarios->setInsertPolicy(QComboBox::NoInsert);
    CmbListaUsuarios->setMinimumContentsLength(15);
    CmdAceptar = new QPushButton(u"&Aceptar"_s);
    CmdAceptar->setObjectName(u"CmdAceptar"_s);
    CmdAceptar->setDefault(true);
    CmdCancelar = new QPushButton(u"&Cancelar"_s);
    CmdCancelar->setObjectName(u"CmdCancelar"_s);

    auto* pie = new QHBoxLayout;
    pie->addWidget(new QLabel(u"Copiar permisos del usuario:"_s));
    pie->addWidget(CmbListaUsuarios);
    pie->addStretch();
    pie->addWidget(CmdAceptar);
    pie->addWidget(CmdCancelar);
    // Installing the layouts on the window makes it the parent of the widgets created above
    // without one, and so their owner.
    auto* disposicion = new QVBoxLayout(this);
    disposicion->addWidget(TabConfiguraciones);
    disposicion->addLayout(pie);

    // `activated` fires only when the operator chooses an entry. The chosen user's permissions
    // replace all the values shown, including edits not yet saved, but accepting still writes to
    // the user in `ParametroDialogo1`; this is how permissions are copied.
    connect(CmbListaUsuarios, &QComboBox::activated, this,
            [this](int indice) { MostrarPermisos(CmbListaUsuarios->itemText(indice)); });
    connect(CmdAceptar, &QPushButton::clicked, this, &FrmPermisosUsuario::CmdAceptar_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Returns null for an unknown column. Each link has either a check box or a list, never both, so
// the one that is set is the control.
QWidget* FrmPermisosUsuario::Control(const QString& columna) const
{
    for (const Enlace& enlace : m_enlaces)
        if (enlace.columna->nombre == columna)
            return enlace.casilla ? static_cast<QWidget*>(enlace.casilla) : enlace.lista;
    return nullptr;
}

void FrmPermisosUsuario::MostrarPermisos(const QString& usuario)
{
    // Read into a separate record first, so a failed read leaves m_registro matching the controls.
    clsPermisosUsuario nuevo;
    if (!nuevo.ObtenerPermisos(usuario)) {
        // The row went (another station) or holds what no record can: the controls keep
        // what they show and the edited user stays the one saved.
        MsgBox(u"No se pudieron leer los permisos del usuario "_s + usuario, Botones::Aceptar,
               Icono::Critico, u"Aviso"_s);
        return;
    }
    m_registro = nuevo;
    Mostrar();
}

// Copies the record to the controls. A check box shows 0 as clear, 1 as ticked and anything higher
// as grey; a list uses the value as its index.
void FrmPermisosUsuario::Mostrar()
{
    for (const Enlace& enlace : m_enlaces) {
        const quint8 valor = enlace.columna->Valor(m_registro);
        if (enlace.casilla) {
            // Three states are allowed only while the stored value needs the grey one.
            enlace.casilla->setTristate(valor >= 2);
            enlace.casilla->setCheckState(valor == 0       ? Qt::Unchecked
                                              : valor == 1 ? Qt::Checked
                                                           : Qt::PartiallyChecked);
        } else {
            // A value beyond the three options shows none and is written back unchanged.
            enlace.lista->setCurrentIndex(valor <= 2 ? valor : -1);
        }
    }
}

// The reverse of Mostrar(). It writes over m_registro instead of starting a new record, because
// values that a control cannot show exactly survive only there.
void FrmPermisosUsuario::Recoger()
{
    for (const Enlace& enlace : m_enlaces) {
        // A reference into m_registro, so the assignments below change the record itself.
        quint8& valor = enlace.columna->Valor(m_registro);
        if (enlace.casilla) {
            switch (enlace.casilla->checkState()) {
            case Qt::Unchecked: valor = 0; break;
            case Qt::Checked: valor = 1; break;
            // Grey stands for every value from 2 up, so the stored one is kept: a 5 shown as grey
            // goes back as 5, not 2.
            case Qt::PartiallyChecked: valor = valor >= 2 ? valor : 2; break;
            }
        } else if (enlace.lista->currentIndex() >= 0) {
            valor = quint8(enlace.lista->currentIndex());
        }
    }
}

// Saves to the user in `ParametroDialogo1`, read again here, and not to the name in the list,
// which may be the user copied from. That variable must therefore not change while the window is
// open. If saving fails the window stays open with the values on screen, so accepting can be tried
// again.
void FrmPermisosUsuario::CmdAceptar_Click()
{
    Recoger();
    if (!m_registro.GuardarPermisos(modModulo::ParametroDialogo1)) {
        MsgBox(u"No se pudieron guardar los permisos."_s, Botones::Aceptar, Icono::Critico,
               u"Aviso"_s);
        return;
    }
    MsgBox(u"Los cambios tendrán efecto la próxima vez que inicies el programa."_s,
           Botones::Aceptar, Icono::Informacion, u"Aviso"_s);
    accept();
}
