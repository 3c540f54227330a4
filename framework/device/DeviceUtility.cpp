#include "framework/device/DeviceUtility.h"

#include "framework/utility/GUIDUtility.h"

#include <array>
#include <cstdint>

#include "framework/base/ClassStatic.h"
#include "framework/log/CDebug.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Time.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

namespace
{

struct DeviceState
{
    std::string mMacInfo;
    std::string m_DeviceInfo;
    std::function<std::string()> androidMac;
};

DeviceState& State()
{
    return ClassStatic<DeviceState>();
}

void Line(std::string& out, const char* label, std::string_view value, const char* end = "\n")
{
    out.append(label).append(value).append(end);
}

std::string Text(bool value)
{
    return Platform::Runtime::ToString(value);
}

std::string Text(int value)
{
    return Platform::Runtime::ToString(value);
}

std::string BuildDeviceInfo()
{
    using namespace Platform::Engine;
    const SystemInfoValues info = SystemInfo::Values();
    std::string out;
    out.reserve(2048);
    out.append("=========================SYSTEM INFORMATION START=========================\n");
    Line(out, "设备模式: ", info.deviceModel);
    Line(out, "设备名称: ", info.deviceName);
    Line(out, "设备类型: ", ToString(info.deviceType));
    Line(out, "设备唯一标识符: ", info.deviceUniqueIdentifier);
    Line(out, "设备电量: ", Platform::Runtime::ToString(info.batteryLevel));
    Line(out, "设备电池状态: ", ToString(info.batteryStatus));
    Line(out, "操作系统: ", info.operatingSystem);
    Line(out, "系统内存: ", Text(info.systemMemorySize), "(MB)\n");
    Line(out, "CPU: ", info.processorType);
    Line(out, "CPU 频率: ", Text(info.processorFrequency));
    Line(out, "CPU 数量: ", Text(info.processorCount));
    Line(out, "显卡标识符ID: ", Text(info.graphicsDeviceID));
    Line(out, "显卡名称: ", info.graphicsDeviceName);
    Line(out, "图形驱动API类型: ", ToString(info.graphicsDeviceType));
    Line(out, "显卡供应商: ", info.graphicsDeviceVendor);
    Line(out, "显卡供应商标识符: ", Text(info.graphicsDeviceVendorID));
    Line(out, "显卡支持的图形API版本号: ", info.graphicsDeviceVersion);
    Line(out, "显存大小: ", Text(info.graphicsMemorySize), "MB\n");
    Line(out, "显卡是否支持多线程渲染: ", Text(info.graphicsMultiThreaded));
    Line(out, "图形着色器支持版本: ", Text(info.graphicsShaderLevel));
    Line(out, "显卡支持的渲染目标数量: ", Text(info.supportedRenderTargetCount));
    Line(out, "最大贴图尺寸支持: ", Text(info.maxTextureSize));
    Line(out, "GPU NPOT支持类型: ", ToString(info.npotSupport));
    Line(out, "同时支持渲染目标数量: ", Text(info.supportedRenderTargetCount));
    Line(out, "是否支持3D纹理: ", Text(info.supports3DTextures));
    Line(out, "是否支持加速传感器: ", Text(info.supportsAccelerometer));
    Line(out, "是否支持着色器计算(Compute Shader): ", Text(info.supportsComputeShaders));
    Line(out, "是否支持陀螺仪: ", Text(info.supportsGyroscope));
    Line(out, "是否图像后期处理效果(Image Effect): ", Text(info.supportsImageEffects));
    Line(out, "是否支持GPU Instancing: ", Text(info.supportsInstancing));
    Line(out, "是否支持定位服务: ", Text(info.supportsLocationService));
    Line(out, "是否支持动态阴影深度采样: ", Text(info.supportsRawShadowDepthSampling));
    Line(out, "是否支持渲染立方体贴图: ", Text(info.supportsRenderToCubemap));
    Line(out, "是否支持内置阴影: ", Text(info.supportsShadows));
    Line(out, "是否支持稀疏纹理: ", Text(info.supportsSparseTextures));
    Line(out, "是否支持振动: ", Text(info.supportsVibration));
    out.append("=========================SYSTEM INFORMATION END=========================\n");
    return out;
}

} // namespace

std::string DeviceUtility::GetDeviceInfo()
{
    DeviceState& state = State();
    if (state.m_DeviceInfo.empty())
    {
        state.m_DeviceInfo = BuildDeviceInfo();
    }
    return state.m_DeviceInfo;
}

std::string DeviceUtility::GetMACInfo()
{
    DeviceState& state = State();
    if (!state.mMacInfo.empty())
    {
        return state.mMacInfo;
    }
    try
    {
        state.mMacInfo = state.androidMac ? state.androidMac() : std::string();
        if (state.mMacInfo.empty())
        {
            state.mMacInfo = GUIDUtility::Generate_String_16();
        }
        CDebug::Log("mMacInfo 111 :\n" + state.mMacInfo);
    }
    catch (const std::exception& error)
    {
        CDebug::LogWarning("Get the mac info error : {0}", std::string(error.what()));
    }
    return state.mMacInfo;
}

void DeviceUtility::SetAndroidMacSource(std::function<std::string()> source)
{
    State().androidMac = std::move(source);
}

} // namespace CorvaFramework
