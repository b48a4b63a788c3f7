#pragma once
// Lets one test program per subsystem run several Qt Test classes: each test
// file defines its class and registers it with CVMAP_TEST(ClassName).

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace testing_registry {

using Factory = std::function<std::unique_ptr<QObject>()>;

struct Entry {
    const char *name;
    Factory make;
};

std::vector<Entry> &entries();

struct Registrar {
    Registrar(const char *name, Factory make) { entries().push_back({name, std::move(make)}); }
};

} // namespace testing_registry

#define CVMAP_TEST(Class)                                                                          \
    static testing_registry::Registrar registrar_##Class(#Class, [] {                              \
        return std::unique_ptr<QObject>(new Class);                                                \
    });
