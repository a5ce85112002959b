#include "ITrevasse.h"

#include <map>
#include <mutex>

namespace {

class Trevasse : public ITrevasse {
public:
    const QMap<QString, CamInfo>* GetCameraMap() override { return m_known ? &m_cameras : nullptr; }

    void setCameras(const QMap<QString, CamInfo>& cameras)
    {
        m_cameras = cameras;
        m_known = true;
    }
    void clearCameras()
    {
        m_cameras.clear();
        m_known = false;
    }

private:
    QMap<QString, CamInfo> m_cameras;
    bool m_known = false;
};

std::mutex g_mutex;

// Controls live as long as the process: clients may hold them past any one owner's life.
std::map<QString, std::shared_ptr<Trevasse>>& Registry()
{
    static auto* registry = new std::map<QString, std::shared_ptr<Trevasse>>();
    return *registry;
}

std::shared_ptr<Trevasse> ControlOf(const QString& ownerId)
{
    auto& slot = Registry()[ownerId];
    if (!slot)
        slot = std::make_shared<Trevasse>();
    return slot;
}

} // namespace

std::shared_ptr<ITrevasse> ITrevasse::GetControl(const QString& ownerId, IKeslTunnelClient*)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return ControlOf(ownerId);
}

void ITrevasse::SetTestCameraMap(const QString& ownerId, const QMap<QString, CamInfo>& cameras)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    ControlOf(ownerId)->setCameras(cameras);
}

void ITrevasse::ClearTestCameraMap(const QString& ownerId)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    ControlOf(ownerId)->clearCameras();
}
