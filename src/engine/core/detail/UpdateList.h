#pragma once

#include <vector>

namespace engine {
class MonoBehaviour;
}

namespace engine::detail {

// The started, active and enabled behaviours, in the order they joined. Leaving clears the
// slot (compacted after the pass), so a behaviour disabled or destroyed during the pass
// is not called again and the pass never allocates.
class UpdateList {
public:
    void Add(MonoBehaviour& behaviour);
    void Remove(MonoBehaviour& behaviour);
    void RunUpdate();
    void RunLateUpdate();
    std::size_t Count() const { return _count; }
    void Clear();

private:
    template <class Call>
    void Run(Call call);
    void Compact();

    std::vector<MonoBehaviour*> _slots;
    std::size_t _count = 0;
    bool _holes = false;
};

}  // namespace engine::detail
