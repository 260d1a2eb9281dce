// The reader's entry points: a stream of the usual form is read straight into the
// record; any other is parsed into a graph, and the described record built from that.
#include "host/storage/nrbf/Graph.h"
#include "host/storage/nrbf/Nrbf.h"
#include "host/storage/nrbf/Schema.h"

namespace host::nrbf {

StorageStatus Decode(std::span<const std::uint8_t> bytes, const ClassDesc& type, void* object,
                     const ReadOptions& options) {
    Graph& graph = ThreadGraph();
    if (const ClassDesc::ResetFn reset = type.reset()) {
        if (FastDecode(bytes, type, object, options, graph)) return StorageStatus::Ok();
        reset(object);
    }
    const ClassDesc* roots[] = {&type};
    const SchemaLookup schema = SchemaSearch{roots};
    if (StorageStatus s = ParseGraph(bytes, options, schema, graph); !s) return s;
    return BindGraph(graph, type, object, options);
}

StorageResult<std::string> RootClassName(std::span<const std::uint8_t> bytes,
                                         std::span<const ClassDesc* const> known,
                                         const ReadOptions& options) {
    const SchemaLookup schema = SchemaSearch{known};
    Graph& graph = ThreadGraph();
    if (StorageStatus s = ParseGraph(bytes, options, schema, graph); !s) return s;
    return std::string(graph.metas[graph.records[graph.root].meta].name);
}

}  // namespace host::nrbf
