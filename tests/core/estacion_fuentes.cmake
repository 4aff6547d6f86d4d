set(KORVATEL_PRUEBAS_ESTACION
    EstacionTest.cpp
    EstacionCadenaTest.cpp)
