#include <clocale>
#include <cstdio>

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    setlocale(LC_NUMERIC, "C");
    std::printf("Kivro %s\n", KIVRO_VERSION);
    return 0;
}
