// The document window's controls: the top bar, the seven tabs and the totals panel.

#include "documents/FrmDocumentos.h"

#include <map>
#include <set>
#include <span>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include "core/CargarDatos.h"
#include "core/Registro.h"
#include "core/cfdi/TimbradoCFDI.h"
#include "core/clsPermisosUsuario.h"
#include "core/modModulo.h"
#include "core/permisos/VerificarPermiso.h"
#include "core/principal/BarrasImpresion.h"
#include "core/ventanas/RegistroVentanas.h"
#include "core/ventanas/ResaltarFoco.h"
#include "core/ventanas/TeclasNavegacion.h"
#include "core/ventanas/Twips.h"
#include "documents/ComandosLinea.h"
#include "documents/ConjuntoLineas.h"
#include "documents/DatosVentanaDocumento.h"
#include "documents/DisenoGrilla.h"
#include "documents/ImpuestosDocumento.h"
#include "documents/ModeloLineas.h"
#include "documents/TiposDocumento.h"
#include "documents/TotalesDocumento.h"

using namespace Qt::StringLiterals;

namespace {

// Placements in twips, as the resizing rules give them.
constexpr int altoBarra = 660;
// The tab strip's height; added to the bar's height it gives the top of the frames.
constexpr int altoPestanas = 360;
// A minimum for the frames: ReacomodarControles() makes them taller when the shown controls need
// it.
constexpr int altoMarcos = 2400;
constexpr int izquierdaVisible = 240;
// Frames that are not shown are moved here, not hidden. At 1440 twips to the inch, 30000 are 2000
// pixels on a 96 dpi screen.
constexpr int izquierdaOculta = 30000;
constexpr int anchoTotales = 3200;
constexpr int altoTotales = 2760;
// Used twice, for the "Documento" frame itself and for the empty first column that the "Cliente"
// grid keeps beneath it. The two must stay equal or the frame would cover controls.
constexpr int anchoDocumento = 4600;

// A limit of 0 leaves Qt's default maximum length in place.
QLineEdit* Caja(QWidget* padre, int limite = 0, bool soloLectura = false)
{
    auto* caja = new QLineEdit(padre);
    if (limite > 0)
        caja->setMaxLength(limite);
    caja->setReadOnly(soloLectura);
    return caja;
}

// The order of the items fixes their indexes: 0 forbids, 1 warns and permits, 2 permits.
QComboBox* TresEstados(QWidget* padre)
{
    auto* caja = new QComboBox(padre);
    caja->addItems({u"No Permitir"_s, u"Avisar y Permitir"_s, u"Permitir"_s});
    return caja;
}

} // namespace

QFrame* FrmDocumentos::ConstruirBarraSuperior()
{
    auto* barra = new QFrame(this);
    barra->setFrameShape(QFrame::NoFrame);
    auto* fila = new QHBoxLayout(barra);
    fila->setContentsMargins(4, 2, 4, 2);

    TxtBuscar = new QLineEdit(barra);
    TxtBuscar->setFont(QFont(u"MS Sans Serif"_s, 10));
    CmdBuscar = new QPushButton(u"..."_s, barra);
    // Hidden, so it takes no room in the bar although it is in the layout.
    TxtCodigo = new QLineEdit(barra);
    TxtCodigo->hide();
    Dato[1] = Caja(barra, 70, true);
    LblEstadoDocumento = new QLabel(barra);
    LblEstadoDocumento->setAlignment(Qt::AlignCenter);
    QFont letreroEstado(u"Arial"_s, 12);
    letreroEstado.setBold(true);
    LblEstadoDocumento->setFont(letreroEstado);
    // Keep the colour as # and six hexadecimal digits: ColorDe() reads the label's colour back by
    // taking seven characters from the '#'.
    LblEstadoDocumento->setStyleSheet(u"color: #800000;"_s);
    CmbDocumento = new QComboBox(barra);
    CmbDocumento->setEditable(true);
    // Typed text is not added to the list when Enter is pressed.
    CmbDocumento->setInsertPolicy(QComboBox::NoInsert);

    fila->addWidget(TxtBuscar, 2);
    fila->addWidget(CmdBuscar);
    fila->addWidget(TxtCodigo);
    fila->addWidget(Dato[1], 4);
    fila->addWidget(LblEstadoDocumento, 2);
    fila->addWidget(new QLabel(u"Documento:"_s, barra));
    fila->addWidget(CmbDocumento, 1);

    // Fires for each change of the text, typed, chosen or set by code, whereas editingFinished
    // below waits for Enter or the loss of focus. The box must already be editable here, since
    // lineEdit() is null otherwise.
    connect(CmbDocumento, &QComboBox::editTextChanged, this, &FrmDocumentos::AjustarTipo);
    connect(CmbDocumento->lineEdit(), &QLineEdit::editingFinished, this,
            &FrmDocumentos::RestaurarTipo);
    return barra;
}

void FrmDocumentos::ConstruirPestanas(QWidget* area)
{
    // Indexes 1 to 7 are the tabs' frames, in the order of the blocks below. Index 0 is the top
    // strip, which ReacomodarControles() places with the others.
    for (int i = 1; i <= 7; ++i)
        FrmCliente[i] = new QFrame(area);

    // "Cliente"
    {
        auto* rejilla = new QGridLayout(FrmCliente[1]);
        CmbCond = new QComboBox(FrmCliente[1]);
        CmbPrecio = new QComboBox(FrmCliente[1]);
        ChkDescuento = new QCheckBox(u"Aplicar Desc."_s, FrmCliente[1]);
        ChkPago = new QCheckBox(u"Pago Inmediato"_s, FrmCliente[1]);
        LblAlmacen = new QLabel(u"Almacén :"_s, FrmCliente[1]);
        CmbAlmacen = new QComboBox(FrmCliente[1]);
        // The "Documento" frame sits over the left part, where this one has no controls.
        rejilla->setColumnMinimumWidth(0, TwipsAPixelesX(*this, anchoDocumento));
        rejilla->addWidget(new QLabel(u"Cond. de Pago:"_s, FrmCliente[1]), 0, 1);
        rejilla->addWidget(CmbCond, 0, 2);
        rejilla->addWidget(new QLabel(u"Precio Pref. :"_s, FrmCliente[1]), 1, 1);
        rejilla->addWidget(CmbPrecio, 1, 2);
        rejilla->addWidget(ChkDescuento, 2, 1);
        rejilla->addWidget(ChkPago, 2, 2);
        rejilla->addWidget(LblAlmacen, 3, 1);
        rejilla->addWidget(CmbAlmacen, 3, 2);
    }
    // "Ubicación"
    {
        auto* rejilla = new QGridLayout(FrmCliente[2]);
        // `indice` is the place in Dato, which is shared by several tabs: 1 is in the top bar, 2
        // to 7 here, 8 to 14 under "Entrega", 0 and 15 under "Configuraciones". CargarDocumento()
        // fills 0 and 8 to 14 by number, so renumbering here must be matched there.
        const struct
        {
            int indice;
            const char16_t* etiqueta;
            int limite;
        } campos[] = {{2, u"Domicilio:", 70}, {3, u"Teléfono:", 15}, {4, u"C.P.  :", 5},
                      {5, u"Ciudad:", 30},    {6, u"Estado:", 20},   {7, u"RFC :", 15}};
        int fila = 0;
        for (const auto& campo : campos) {
            Dato[campo.indice] = Caja(FrmCliente[2], campo.limite, true);
            // Fills three rows downwards, then moves two columns right, one for the label and one
            // for the box. "Estado:" is the fifth, with fila 4: row 4 % 3 = 1, label in column 4 /
            // 3 * 2 = 2, box in column 3. The six fields end at column 3, so the boxes below start
            // at 4.
            rejilla->addWidget(new QLabel(QString::fromUtf16(campo.etiqueta), FrmCliente[2]),
                               fila % 3, (fila / 3) * 2);
            rejilla->addWidget(Dato[campo.indice], fila % 3, (fila / 3) * 2 + 1);
            ++fila;
        }
        CmbFormaPago = new QComboBox(FrmCliente[2]);
        CmbFormaPago->setEditable(true);
        TxtNoCuenta = Caja(FrmCliente[2], 15);
        CmbObservaciones = new QComboBox(FrmCliente[2]);
        CmbObservaciones->setEditable(true);
        rejilla->addWidget(new QLabel(u"Forma de Pago:"_s, FrmCliente[2]), 0, 4);
        rejilla->addWidget(CmbFormaPago, 0, 5);
        rejilla->addWidget(new QLabel(u"No. Cuenta:"_s, FrmCliente[2]), 1, 4);
        rejilla->addWidget(TxtNoCuenta, 1, 5);
        rejilla->addWidget(new QLabel(u"Observaciones : "_s, FrmCliente[2]), 2, 4);
        rejilla->addWidget(CmbObservaciones, 2, 5);
    }
    // "Entrega"
    {
        auto* rejilla = new QGridLayout(FrmCliente[3]);
        const struct
        {
            int indice;
            const char16_t* etiqueta;
            int limite;
        } campos[] = {{8, u"Domicilio:", 70}, {9, u"C.P.  :", 5},  {10, u"Ciudad:", 30},
                      {11, u"Estado:", 20},   {12, u"País :", 20}, {13, u"Vendedor :", 0},
                      {14, u"Ruta:", 0}};
        int fila = 0;
        for (const auto& campo : campos) {
            // Unlike the address tab, these boxes can be edited. "Vendedor" and "Ruta" have limit
            // 0, that is, no limit of their own.
            Dato[campo.indice] = Caja(FrmCliente[3], campo.limite);
            rejilla->addWidget(new QLabel(QString::fromUtf16(campo.etiqueta), FrmCliente[3]),
                               fila % 4, (fila / 4) * 2);
            rejilla->addWidget(Dato[campo.indice], fila % 4, (fila / 4) * 2 + 1);
            ++fila;
        }
    }
    // "Configuraciones"
    {
        auto* rejilla = new QGridLayout(FrmCliente[4]);
        ChkModoLector = new QCheckBox(u"Modo lector de Codigos"_s, FrmCliente[4]);
        ChkMostrarImagen = new QCheckBox(u"Mostrar Imagen del Articulo"_s, FrmCliente[4]);
        ChkPedido = new QCheckBox(u"Articulos no Existentes a Pedido"_s, FrmCliente[4]);
        ChkAcumulado = new QCheckBox(u"Productos Acumulados"_s, FrmCliente[4]);
        ChkExistenciasCero = new QCheckBox(u"Cantidades en Cero al Importar"_s, FrmCliente[4]);
        ChkDescuentoEnDinero = new QCheckBox(u"Aplicar descuento en Dinero"_s, FrmCliente[4]);
        ChkConservarCliente = new QCheckBox(u"Conservar datos del Cliente"_s, FrmCliente[4]);
        const QString impuestos[] = {u"No Desglosar Impuestos"_s, u"Desglosar Impuestos"_s,
                                     u"Aumentar Impuestos"_s};
        for (int i = 0; i < 3; ++i) {
            OptDesglose[i] = new QRadioButton(impuestos[i], FrmCliente[4]);
            rejilla->addWidget(OptDesglose[i], i, 2);
            // Moving the choice from one button to another toggles both, so MostrarDesglose() runs
            // twice for one click.
            connect(OptDesglose[i], &QRadioButton::toggled, this, [this] { MostrarDesglose(); });
        }
        // The connections already exist, so this first tick runs MostrarDesglose() while the
        // controls created further down do not exist yet. ConstruirTotales() calls it again after
        // creating the totals.
        OptDesglose[0]->setChecked(true);
        CmbMoneda = new QComboBox(FrmCliente[4]);
        CmbMoneda->setEditable(true);
        Dato[0] = Caja(FrmCliente[4], 5);
        Dato[15] = Caja(FrmCliente[4]);
        CmdFuente = new QPushButton(u"..."_s, FrmCliente[4]);
        CmdFuente->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        CmdFuente->setMinimumWidth(40);
        rejilla->addWidget(ChkModoLector, 0, 0);
        rejilla->addWidget(ChkMostrarImagen, 1, 0);
        rejilla->addWidget(ChkPedido, 2, 0);
        rejilla->addWidget(ChkAcumulado, 3, 0);
        rejilla->addWidget(ChkExistenciasCero, 0, 1);
        rejilla->addWidget(ChkDescuentoEnDinero, 1, 1);
        rejilla->addWidget(ChkConservarCliente, 2, 1);
        rejilla->addWidget(new QLabel(u"Tipo de Moneda:"_s, FrmCliente[4]), 0, 3);
        rejilla->addWidget(CmbMoneda, 0, 4);
        rejilla->addWidget(new QLabel(u"Valor:"_s, FrmCliente[4]), 1, 3);
        rejilla->addWidget(Dato[0], 1, 4);
        rejilla->addWidget(new QLabel(u"Cliente:"_s, FrmCliente[4]), 2, 3);
        rejilla->addWidget(Dato[15], 2, 4);
        rejilla->addWidget(new QLabel(u"Fuente para la Cuadricula..."_s, FrmCliente[4]), 3, 3);
        rejilla->addWidget(CmdFuente, 3, 4);
    }
    // "Permisos"
    {
        auto* rejilla = new QGridLayout(FrmCliente[5]);
        CmbPendiente = TresEstados(FrmCliente[5]);
        CmbVencida = TresEstados(FrmCliente[5]);
        CmbExcedente = TresEstados(FrmCliente[5]);
        CmbRango = TresEstados(FrmCliente[5]);
        CmbDevolucion = TresEstados(FrmCliente[5]);
        const std::pair<const char16_t*, QComboBox*> cajas[] = {
            {u"Nota Pendiente :", CmbPendiente},
            {u"Nota Vencida :", CmbVencida},
            {u"Saldo Excedente:", CmbExcedente},
            {u"Precios Fuera del Rango 2 - 5 :", CmbRango},
            {u"Devolución Vencida:", CmbDevolucion}};
        int fila = 0;
        for (const auto& [etiqueta, caja] : cajas) {
            rejilla->addWidget(new QLabel(QString::fromUtf16(etiqueta), FrmCliente[5]), fila, 0);
            rejilla->addWidget(caja, fila, 1);
            ++fila;
        }
        ChkCobros = new QCheckBox(u"Realizar Cobros"_s, FrmCliente[5]);
        ChkDescuentos = new QCheckBox(u"Modificar Descuentos"_s, FrmCliente[5]);
        ChkPrecios = new QCheckBox(u"Modificar Precios"_s, FrmCliente[5]);
        ChkDocumento = new QCheckBox(u"Permitir solo para este documento."_s, FrmCliente[5]);
        ChkColumnaPrecios = new QCheckBox(u"Bloquear Columna Precios"_s, FrmCliente[5]);
        // These three can also be partially checked, a third state that the two boxes below them
        // do not have.
        for (QCheckBox* caja : {ChkCobros, ChkDescuentos, ChkPrecios})
            caja->setTristate(true);
        rejilla->addWidget(ChkCobros, 0, 2);
        rejilla->addWidget(ChkDescuentos, 1, 2);
        rejilla->addWidget(ChkPrecios, 2, 2);
        rejilla->addWidget(ChkDocumento, 3, 2);
        rejilla->addWidget(ChkColumnaPrecios, 4, 2);
    }
    // "Documento"
    {
        auto* rejilla = new QGridLayout(FrmCliente[6]);
        // Starts at the current time; CargarDocumento() replaces it with the saved date when a
        // saved document is consulted.
        Fecha = new QDateTimeEdit(QDateTime::currentDateTime(), FrmCliente[6]);
        Folio_Documento = Caja(FrmCliente[6], 15);
        Folio_Documento->setAlignment(Qt::AlignRight);
        CmbFolio_Documento = new QComboBox(FrmCliente[6]);
        ChkActualizarInventario =
            new QCheckBox(u"Actualizar Inventario al Guardar"_s, FrmCliente[6]);
        rejilla->addWidget(new QLabel(u"Fecha Documento:"_s, FrmCliente[6]), 0, 0);
        rejilla->addWidget(Fecha, 0, 1);
        rejilla->addWidget(new QLabel(u"Folio Documento:"_s, FrmCliente[6]), 1, 0);
        rejilla->addWidget(Folio_Documento, 1, 1);
        rejilla->addWidget(CmbFolio_Documento, 2, 1);
        rejilla->addWidget(ChkActualizarInventario, 3, 0, 1, 2);
        // `activated` comes from the user's choice, not from code that changes the index. Manual
        // is assigned by hand because setText() does not emit textEdited, so the connection below
        // would not notice the new folio.
        connect(CmbFolio_Documento, &QComboBox::activated, this, [this](int indice) {
            Folio_Documento->setText(CmbFolio_Documento->itemText(indice));
            FoliosDocumento().Manual = Folio_Documento->text();
        });
        // textEdited rather than textChanged: a folio written by code must not be recorded as one
        // typed by the user.
        connect(Folio_Documento, &QLineEdit::textEdited, this,
                [this](const QString& texto) { FoliosDocumento().Manual = texto; });
    }
    // "CFDI"
    {
        auto* rejilla = new QFormLayout(FrmCliente[7]);
        ChkUsarCFDI = new QCheckBox(u"Utilizo Factura Electronica en este equipo"_s, FrmCliente[7]);
        ChkTimbrarAlGuardarCFDI =
            new QCheckBox(u"Timbrar el documento al guardar"_s, FrmCliente[7]);
        ChkImprimirCFDI = new QCheckBox(u"Utilizar el Formato CFDI al imprimir"_s, FrmCliente[7]);
        TxtUsuarioCFDI = Caja(FrmCliente[7]);
        TxtContrasenaCFDI = Caja(FrmCliente[7]);
        TxtContrasenaCFDI->setEchoMode(QLineEdit::Password);
        rejilla->addRow(ChkUsarCFDI);
        rejilla->addRow(ChkTimbrarAlGuardarCFDI);
        rejilla->addRow(ChkImprimirCFDI);
        rejilla->addRow(TxtUsuarioCFDI);
        rejilla->addRow(TxtContrasenaCFDI);
        // Stamping and the CFDI printout are the stamping service's work: without one, the
        // boxes would only keep "Guardar e Imprimir" from printing.
        const bool timbrado = Servicio<TimbradoCFDI>::Actual() != nullptr;
        ChkTimbrarAlGuardarCFDI->setEnabled(timbrado);
        ChkImprimirCFDI->setEnabled(timbrado);
    }

    ResaltarAlEnfocar(CmbObservaciones);

    // The grids' cells, column by column, so that a narrow window can place them in fewer.
    for (int i = 1; i <= 5; ++i) {
        // The cast holds for frames 1 to 5, which were given a QGridLayout above. Frame 7 has a
        // QFormLayout, so the loop must not be extended to it.
        auto* rejilla = static_cast<QGridLayout*>(FrmCliente[i]->layout());
        const QMargins margenes = rejilla->contentsMargins();
        rejilla->setContentsMargins(4, margenes.top(), 4, margenes.bottom());
        // The key is column first, then row, so walking the map goes down one column before the
        // next. AcomodarPestana() relies on that order to keep neighbouring controls together.
        std::map<std::pair<int, int>, QWidget*> celdas;
        for (int k = 0; k < rejilla->count(); ++k) {
            int fila, columna, filas, columnas;
            rejilla->getItemPosition(k, &fila, &columna, &filas, &columnas);
            QWidget* control = rejilla->itemAt(k)->widget();
            celdas[{columna, fila}] = control;
            // Boxes keep room for a few characters.
            if (qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control))
                control->setMinimumWidth(60);
        }
        // A label and the control at its right become one cell that moves as a unit: in
        // "Ubicación", "Domicilio:" at column 0 pairs with Dato[2] at column 1. Check boxes and
        // radio buttons stay alone even with a neighbour, since only a QLabel starts a pair.
        for (auto celda = celdas.begin(); celda != celdas.end(); ++celda) {
            const auto [columna, fila] = celda->first;
            const auto caja = celdas.find({columna + 1, fila});
            const bool conCaja = qobject_cast<QLabel*>(celda->second) && caja != celdas.end();
            m_celdas[i].append({celda->second, conCaja ? caja->second : nullptr, fila, columna});
            // The box has been stored with its label and must not appear again as a cell of its
            // own. Its key lies further on in the map, and erasing it leaves the loop's iterator
            // valid.
            if (conCaja)
                celdas.erase(caja);
        }
    }
}

// Returns true if the design's own arrangement fits in `ancho` pixels. False means that fewer
// columns were used, which ReacomodarControles() takes as the sign to narrow the "Documento"
// frame; it does not promise that the result fits.
bool FrmDocumentos::AcomodarPestana(int marco, int ancho)
{
    auto* rejilla = static_cast<QGridLayout*>(FrmCliente[marco]->layout());
    const QList<CeldaPestana>& celdas = m_celdas[marco];
    // Places the cells in `columnas` columns, or where the design had them if it is 0, and tells
    // whether the minimum width fits.
    const auto colocar = [&](int columnas) {
        // Everything is taken out before anything is put back, because this runs several times on
        // the same controls and old positions must not linger.
        for (const CeldaPestana& celda : celdas) {
            rejilla->removeWidget(celda.control);
            if (celda.caja)
                rejilla->removeWidget(celda.caja);
        }
        const int primera = marco == 1 ? 1 : 0; // the "Documento" frame's corner stays empty
        // Rounds up. The 9 cells of "Ubicación" in 2 columns take (9 + 2 - 1) / 2 = 5 rows, so
        // cell 7 goes to row 7 % 5 = 2 and grid column 7 / 5 * 2 = 2. qMax avoids a division by
        // zero for the design arrangement, which does not use `filas`.
        const int filas = (int(celdas.size()) + columnas - 1) / qMax(columnas, 1);
        for (int i = 0; i < celdas.size(); ++i) {
            const CeldaPestana& celda = celdas[i];
            const int fila = columnas ? i % filas : celda.fila;
            const int columna = columnas ? primera + i / filas * 2 : celda.columna;
            // When rearranged, a control without a box spans both the label's and the box's
            // column, so a long check box text does not widen the labels' column.
            rejilla->addWidget(celda.control, fila, columna, 1, celda.caja || !columnas ? 1 : 2);
            if (celda.caja)
                rejilla->addWidget(celda.caja, fila, columna + 1);
        }
        return rejilla->totalMinimumSize().width() <= ancho;
    };
    // The design is tried first on each call, so a window made wide again gets its original
    // arrangement back.
    if (colocar(0))
        return true;
    // Counts the distinct columns where cells start, not grid columns: "Configuraciones" has cells
    // at 0, 1, 2 and 3, hence 4, and the loop tries 3 and then 2.
    std::set<int> columnasDiseno;
    for (const CeldaPestana& celda : celdas)
        columnasDiseno.insert(celda.columna);
    for (int columnas = int(columnasDiseno.size()) - 1; columnas > 1; --columnas)
        if (colocar(columnas))
            return false;
    // The last resort is kept whether it fits or not.
    colocar(1);
    return false;
}

QGroupBox* FrmDocumentos::ConstruirTotales()
{
    auto* marco = new QGroupBox(u"Totales:"_s, this);
    auto* rejilla = new QGridLayout(marco);
    const QString etiquetas[] = {u"Subtotal:"_s, u"Desc.:"_s, u"I.E.P.S.:"_s,
                                 u"I.V.A.:"_s,   u"Total:"_s, u"Articulos: "_s};
    // The index ties label, box and row together, so a new total needs its text in the same place
    // of `etiquetas`.
    for (int i = 0; i < 6; ++i) {
        LblTotales[i] = new QLabel(etiquetas[i], marco);
        TxtTotales[i] = new QLineEdit(marco);
        TxtTotales[i]->setAlignment(Qt::AlignRight);
        // Every figure comes from the lines. The subtotal may be typed over, but what is typed
        // is never read: the next display of the totals replaces it.
        TxtTotales[i]->setReadOnly(i != 0);
        ResaltarAlEnfocar(TxtTotales[i]);
        rejilla->addWidget(LblTotales[i], i, 0);
        rejilla->addWidget(TxtTotales[i], i, 1);
    }
    // Called after the loop, once the labels and boxes of the totals exist.
    MostrarDesglose();
    return marco;
}

// Works out positions in twips and turns them into pixels at the end. The order matters: the tabs
// are rearranged first, their height follows from that, and the grid, totals and picture are
// placed below it.
void FrmDocumentos::ReacomodarControles()
{
    const auto x = [this](int twips) { return TwipsAPixelesX(*this, twips); };
    const auto y = [this](int twips) { return TwipsAPixelesY(*this, twips); };
    const int ancho = PixelesATwipsX(*this, width());

    // Where the window is narrow the tabs' controls take fewer columns and more height, and
    // the "Documento" frame only the width its controls need.
    const int anchoMarcos = x(ancho - 480);
    // Back to the design width on each call; otherwise a frame narrowed once would stay narrow
    // after the window grows.
    int anchoMarcoDocumento = x(anchoDocumento);
    auto* rejillaCliente = static_cast<QGridLayout*>(FrmCliente[1]->layout());
    rejillaCliente->setColumnMinimumWidth(0, anchoMarcoDocumento);
    if (!AcomodarPestana(1, anchoMarcos)) {
        // The reserved column counts in the width AcomodarPestana() measures. Shrinking it to what
        // the "Documento" frame needs frees room, so the tab is arranged a second time.
        anchoMarcoDocumento = FrmCliente[6]->minimumSizeHint().width();
        rejillaCliente->setColumnMinimumWidth(0, anchoMarcoDocumento);
        AcomodarPestana(1, anchoMarcos);
    }
    for (int i = 2; i <= 5; ++i)
        AcomodarPestana(i, anchoMarcos);
    const int pestana = m_marcoMostrado;
    // The "Documento" frame stays at the left, under the "Cliente" frame's empty corner;
    // the other frames cover it, and a covered frame takes no focus.
    const auto visible = [pestana](int i) {
        return i == 6 ? pestana == 0 || pestana == 1 || pestana == 6 : i == pestana;
    };
    // Must follow the arranging above, since fewer columns mean more rows and a taller minimum.
    // Frames that are not shown do not count.
    int altoMarco = y(altoMarcos);
    for (int i = 1; i <= 7; ++i)
        if (visible(i))
            altoMarco = qMax(altoMarco, FrmCliente[i]->minimumSizeHint().height());

    FrmCliente[0]->setGeometry(0, 0, width(), y(altoBarra));
    TabStrip2->setGeometry(x(120), y(altoBarra), x(ancho - 240), y(altoPestanas));
    const int arribaMarcos = y(altoBarra + altoPestanas);
    for (int i = 1; i <= 7; ++i) {
        FrmCliente[i]->setGeometry(x(visible(i) ? izquierdaVisible : izquierdaOculta), arribaMarcos,
                                   i == 6 ? anchoMarcoDocumento : anchoMarcos, altoMarco);
        // m_documentoHabilitado can keep the "Documento" frame disabled even while it is in view.
        FrmCliente[i]->setEnabled(visible(i) && (i != 6 || m_documentoHabilitado));
    }
    // It shares its top left corner with the "Cliente" frame, so it has to lie above it to be seen
    // and clicked.
    FrmCliente[6]->raise();

    const int arribaGrilla = arribaMarcos + altoMarco + y(120);
    const int izquierdaTotales = x(ancho - anchoTotales - 200);
    // For a window 12000 twips wide the grid runs from 120 to 8520 and the totals from 8600 to
    // 11800, which leaves a gap of 80 between them.
    Grilla->setGeometry(x(120), arribaGrilla, x(ancho - anchoTotales - 400),
                        height() - arribaGrilla - y(600));
    // The search results open over the tabs, right below the bar and aligned with the search box.
    GrillaBusqueda->setGeometry(TxtBuscar->geometry().left(), y(altoBarra), x(6000), y(2400));
    // Anchored to the bottom of the window, but never above the grid's top: in a low window the
    // panel runs past the bottom edge instead of covering the tabs.
    FrameTotales->setGeometry(izquierdaTotales, qMax(arribaGrilla, height() - y(altoTotales + 600)),
                              x(anchoTotales), y(altoTotales));
    // Takes the height left over above the totals. They start 3360 twips from the bottom and the
    // picture ends at 3480, so 120 stay free between them.
    ImgProducto->setGeometry(izquierdaTotales, arribaGrilla, x(anchoTotales),
                             height() - arribaGrilla - y(altoTotales + 720));
}
