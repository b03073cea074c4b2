#pragma once

#include "DataTestSupport.h"
#include "data/Database.h"

#include <memory>

// One store of the tables for a test, on either engine: a scratch SQLite file, or a fresh database on
// the tests' private PostgreSQL server. The same table tests run over both.
class EngineStore {
public:
    virtual ~EngineStore() = default;
    static std::unique_ptr<EngineStore> make(data::Engine engine);

    // A new Database on this store (another running copy when two are open).
    virtual std::unique_ptr<data::Database> database() = 0;
    // Statements and queries through a plain connection of the test's own.
    virtual bool runRaw(const QStringList& statements) = 0;
    virtual QStringList rawColumn(const QString& sql) = 0;
    // Empty when the store is ready; else why not.
    virtual QString problem() const { return {}; }
};

// For INSTANTIATE_TEST_SUITE_P: readable parameter names.
std::string engineName(data::Engine engine);
