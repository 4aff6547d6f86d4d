#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

#include "core/db/ConjuntoDatos.h"

class Conexion;
class RanurasImagen;
class QWidget;

/// The stored picture of a customer in `fotocliente`: the bytes of one JPEG file in
/// `Imagen1`, one row per customer.
class FotosCliente
{
public:
    explicit FotosCliente(Conexion& conexion);

    /// The stored bytes of `codigo`; empty when it has none; nothing when the read failed.
    std::optional<QByteArray> Leer(const QString& codigo);
    /// Makes `bytes` the only picture of `codigo` (none when empty): deletes its rows, then
    /// inserts. Meant inside the caller's unit of work, so a failed insert keeps the old row.
    bool Reemplazar(const QString& codigo, const QByteArray& bytes);

private:
    Conexion& m_conexion;
    ConjuntoDatos m_rs;
};

/// Where the two customer windows show their picture slots.
enum class DisenoImagenesCliente
{
    Catalogo, // slot 1 at natural size, slots 2 to 5 hidden
    Rapido,   // five slots, each picture stretched to its box
};

/// The picture tab of a customer window inside `marco`: its slots placed as `diseno` says,
/// the camera filling these slots. `modo` is the `EstadoDialogo` set before the viewer and
/// the capture window (negative: left as it is).
RanurasImagen* ConstruirImagenesCliente(QWidget* marco, DisenoImagenesCliente diseno, int modo);

/// What storing slot 1 writes: nothing when the stored picture must stay as it is (a failed
/// conversion, already shown, or slot 1 unchanged since loading and not `nuevo`); empty bytes
/// for an empty slot; else the JPEG (quality 70) this call just wrote. With `nuevo` an
/// unchanged slot gives its stored bytes, for a new code.
std::optional<QByteArray> BytesFotoCliente(const RanurasImagen& ranuras, bool nuevo);

/// Loading a shown customer's picture: every slot and the large view emptied, then slot 1 and
/// the large view show the stored JPEG `bytes` (nothing when there are none), kept as they
/// are for a save that leaves slot 1 alone.
void MostrarFotoCliente(RanurasImagen& ranuras, const std::optional<QByteArray>& bytes);

/// `GuardarFotos`: stores `bytes` (from `BytesFotoCliente`) as the picture of `codigo`, run in
/// the save's unit of work after the customer's row; nothing keeps the stored picture (moved
/// with a changed code by `Clientes::Modificar`).
bool GuardarFotoCliente(FotosCliente& fotos, const QString& codigo,
                        const std::optional<QByteArray>& bytes);
