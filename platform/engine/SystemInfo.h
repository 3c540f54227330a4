#pragma once

#include <optional>
#include <string>

namespace Platform::Engine
{

enum class DeviceType : int
{
    Unknown = 0,
    Handheld = 1,
    Console = 2,
    Desktop = 3,
};

enum class BatteryStatus : int
{
    Unknown = 0,
    Charging = 1,
    Discharging = 2,
    NotCharging = 3,
    Full = 4,
};

enum class GraphicsDeviceType : int
{
    OpenGL2 = 0,
    Direct3D9 = 1,
    Direct3D11 = 2,
    Null = 4,
    OpenGLES2 = 8,
    OpenGLES3 = 11,
    Metal = 16,
    OpenGLCore = 17,
    Vulkan = 21,
};

enum class NPOTSupport : int
{
    None = 0,
    Restricted = 1,
    Full = 2,
};

// How the device reaches the network.
enum class NetworkReachability : int
{
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

// The engine's names of the values, as it writes them.
const char* ToString(DeviceType value) noexcept;
const char* ToString(BatteryStatus value) noexcept;
const char* ToString(GraphicsDeviceType value) noexcept;
const char* ToString(NPOTSupport value) noexcept;
const char* ToString(NetworkReachability value) noexcept;

// What the engine reports about the device. On this headless Linux build the machine's own facts
// (model, host name, operating system, memory, processor, battery) are read from the system; what a
// machine without a graphics device or phone sensors lacks has the engine's values for a null device.
struct SystemInfoValues
{
    std::string deviceModel;
    std::string deviceName;
    DeviceType deviceType = DeviceType::Desktop;
    std::string deviceUniqueIdentifier;
    float batteryLevel = -1.0f; // fraction; -1 when the device reports none
    BatteryStatus batteryStatus = BatteryStatus::Unknown;
    std::string operatingSystem;
    int systemMemorySize = 0; // MB
    std::string processorType;
    int processorFrequency = 0; // MHz
    int processorCount = 0;
    int graphicsDeviceID = 0;
    std::string graphicsDeviceName = "Null Device";
    GraphicsDeviceType graphicsDeviceType = GraphicsDeviceType::Null;
    std::string graphicsDeviceVendor;
    int graphicsDeviceVendorID = 0;
    std::string graphicsDeviceVersion = "NULL 1.0 [1.0]";
    int graphicsMemorySize = 0; // MB
    bool graphicsMultiThreaded = false;
    int graphicsShaderLevel = 0;
    int supportedRenderTargetCount = 1;
    int maxTextureSize = 0;
    NPOTSupport npotSupport = NPOTSupport::None;
    bool supports3DTextures = false;
    bool supportsAccelerometer = false;
    bool supportsComputeShaders = false;
    bool supportsGyroscope = false;
    bool supportsImageEffects = false;
    bool supportsInstancing = false;
    bool supportsLocationService = false;
    bool supportsRawShadowDepthSampling = false;
    bool supportsRenderToCubemap = false;
    bool supportsShadows = false;
    bool supportsSparseTextures = false;
    bool supportsVibration = false;
};

// The device's properties and network state. Any thread.
class SystemInfo
{
public:
    // Read from the machine on first use and kept, unless a simulated device is set.
    static SystemInfoValues Values();
    // Reachable through the local network while an interface other than loopback is up with an
    // address, else not reachable; a simulated state wins.
    static NetworkReachability InternetReachability();
    // The simulated state alone; cheap, it never looks at the machine.
    static std::optional<NetworkReachability> SimulatedReachability();
    // The machine's interfaces alone, whatever is simulated: a system dump of every interface, too
    // slow for a frame of the main thread.
    static NetworkReachability MachineReachability();

    // A simulated device for tests and tools; none goes back to the machine. A simulation belongs to
    // the current engine and ends with it (every engine starts with the machine's device). Set while no
    // engine runs, it holds for code that runs without one, and no engine sees it.
    static void SimulateDevice(std::optional<SystemInfoValues> values);
    static void SimulateReachability(std::optional<NetworkReachability> reachability);

    SystemInfo() = delete;
};

} // namespace Platform::Engine
