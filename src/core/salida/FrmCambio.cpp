#include "core/salida/FrmCambio.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

#include "core/imagenes/ImagenEmpresa.h"
#include "core/imagenes/ImagenesPago.h"
#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"
#include "core/ventanas/VentanaDialogo.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int PuntosPorTwip = 15; // 1440 twips per inch at 96 dots per inch

} // namespace

FrmCambio::FrmCambio(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    ComoDialogo(this, parent);
    setObjectName(u"FrmCambio"_s);
    setFixedSize(7380 / PuntosPorTwip, 4245 / PuntosPorTwip);
    auto* rejilla = new QGridLayout(this);
    imgLogo = new QLabel(this);
    imgLogo->setObjectName(u"imgLogo"_s);
    imgLogo->setFixedSize(2175 / PuntosPorTwip, 2385 / PuntosPorTwip);
    imgLogo->setScaledContents(true);
    lblCompanyProduct = new QLabel(u"SU CAMBIO GRACIAS :"_s, this);
    lblCompanyProduct->setObjectName(u"lblCompanyProduct"_s);
    lblCompanyProduct->setFont(QFont(u"Arial"_s, 18, QFont::Bold));
    lblProductName = new QLabel(u"Product"_s, this);
    lblProductName->setObjectName(u"lblProductName"_s);
    lblProductName->setFont(QFont(u"Arial"_s, 48, QFont::Bold));
    lblProductName->setAlignment(Qt::AlignCenter);
    rejilla->addWidget(imgLogo, 0, 0, 2, 1);
    rejilla->addWidget(lblCompanyProduct, 0, 1);
    rejilla->addWidget(lblProductName, 1, 1);

    if (const std::optional<double> cambio = LeerNumero(modModulo::ParametroDialogo1))
        lblProductName->setText(FormatoDinero(*cambio));
    // The window's size is fixed: a large amount shows whole in a smaller type.
    const QMargins margenes = rejilla->contentsMargins();
    const int ancho = width() - margenes.left() - margenes.right() - imgLogo->width()
        - rejilla->horizontalSpacing();
    QFont letra = lblProductName->font();
    while (letra.pointSize() > 8
           && QFontMetrics(letra).horizontalAdvance(lblProductName->text()) > ancho)
        letra.setPointSize(letra.pointSize() - 1);
    lblProductName->setFont(letra);
    const QPixmap logo = QPixmap::fromImage(LeerImagenEmpresa(modModulo::LogoImpresiones));
    if (!logo.isNull())
        imgLogo->setPixmap(logo);
}

void FrmCambio::Mostrar()
{
    FrmCambio ventana;
    ventana.exec();
}

QString FrmCambio::TextoImporte() const
{
    return lblProductName->text();
}

void FrmCambio::keyPressEvent(QKeyEvent* evento)
{
    // Keys that give a character close it (Enter, Esc, Backspace, Space too); arrows do not.
    if (!evento->text().isEmpty())
        accept();
    evento->accept();
}

void FrmCambio::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Centred on the screen, not on its owner: a main window larger than the screen, or
    // moved, would put part of the amount off the screen.
    if (const QScreen* pantalla = screen()) {
        QRect lugar = rect();
        lugar.moveCenter(pantalla->availableGeometry().center());
        move(lugar.topLeft());
    }
}

void FrmCambio::paintEvent(QPaintEvent*)
{
    PintarFondoPago(*this);
}
