#pragma once

#include <QtGlobal>

/// The permissions of a user on one document type, collections, payments, cash closings or
/// one catalogue: 0 not granted, anything else granted. Only some flags have a column in
/// `usuario`; the others are never loaded nor saved and stay 0.
class clsPermisosDocumentos
{
public:
    quint8 Crear = 0;
    quint8 Consultar = 0;
    quint8 Modificar = 0;
    quint8 Cancelar = 0;
    quint8 Reimprimir = 0;
    quint8 Eliminar = 0;
};
