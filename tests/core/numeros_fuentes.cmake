set(KORVATEL_PRUEBAS_NUMEROS
    ImporteConLetraTest.cpp
    EvaluarOperacionTest.cpp)
