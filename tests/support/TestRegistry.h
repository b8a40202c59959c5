// Lets each test class register itself, so one executable per folder runs all of them, or one by name.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace zentri::test {

struct RegisteredTest
{
    const char* name;
    std::function<std::unique_ptr<QObject>()> make;
};

std::vector<RegisteredTest>& Registry();

template <typename T> struct Registrar
{
    explicit Registrar(const char* name)
    {
        Registry().push_back({name, [] { return std::make_unique<T>(); }});
    }
};

} // namespace zentri::test

#define ZENTRI_TEST(Class) static const zentri::test::Registrar<Class> registrar_##Class(#Class);
